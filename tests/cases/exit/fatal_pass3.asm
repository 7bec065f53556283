; A fatal error that only pass 3 meets (it is the one that writes files): an
; OUTPUT file grows past the size cap. Every file open then (listing, raw
; file, the export file, the breakpoint list) is closed with what it was
; given; the file SAVEBIN wrote earlier is complete; the label list and the
; symbol file, written after pass 3, are not made.
        device zxspectrum48
        org 0x8000
        bplist "bp.txt"
        labelslist "labels.txt"
start:  ld a,7
        out (254),a
        setbp
        export start
        savebin "code.bin",start,4
        device none
        output "big.bin"
        db "first"
        ds 0x800000,0x55
        ds 0x800000,0xAA
        db "last"
        nop
