; Device memory, pages and memory reads.
        device zxspectrum128
        org 0xC000
        db $$                  ; 07
        page 1
        db $$                  ; 01
        org 0x8000
        dw {0x5800}            ; 38 38
