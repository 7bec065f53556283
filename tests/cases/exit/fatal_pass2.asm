; A fatal error that only pass 2 meets (the block's length is known from
; pass 2 on): the listing, and the breakpoint list with the breakpoints
; pass 2 wrote before the error, are closed and complete.
        device zxspectrum128
        org 0x8000
        bplist "bp.txt"
start:  setbp
        nop
        setbp start,w
        ds size
        nop
size    equ -1
