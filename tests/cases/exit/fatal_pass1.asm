; A fatal error in pass 1, with the listing and a breakpoint list open: both
; are closed and complete (the listing holds the message), and no file that
; the run writes later is made.
        device zxspectrum128
        org 0x8000
        bplist "bp.txt"
        labelslist "labels.txt"
start:  nop
        export start
        macro never_closed
        nop
