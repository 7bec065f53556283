; The first example of brimvex(1): the bundled 48K example, which saves its
; own tape and snapshot (read back by the peer tests). The .gen copies it here.
