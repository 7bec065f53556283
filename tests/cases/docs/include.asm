; INCLUDE, INCBIN, INCHOB and INCTRD (the .gen makes the binary files).
        include "consts.inc"
        db VALUE
        incbin "font.bin", 2, 3
        inchob "screen.$C"
        inctrd "disk.trd", "DATA.C"
