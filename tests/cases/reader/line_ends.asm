; The same four lines with each kind of line end; the errors show that every
; kind counts one line per line end.
 include "le_lf.inc"
 include "le_crlf.inc"
 include "le_lfcr.inc"
 include "le_cr.inc"
