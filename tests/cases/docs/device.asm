; Device memory, pages and memory reads.
        device zxspectrum128
        org 0xC000
        db $$                  ; 07
        page 1
        db $$                  ; 01
        org 0x8000
        dw {0x5800}            ; 38 38
        slot 1
        page 3
        org 0x4000
        db $$                  ; 03
