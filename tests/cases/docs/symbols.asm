; EXPORT, LABELSLIST, BPLIST and SETBP on a 48K device.
        device zxspectrum48
        org 0x8000
start   nop
        export start
        labelslist "game.lbl"
        bplist "game.bp"
        setbp start,x
