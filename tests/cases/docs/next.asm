; The ZX Spectrum Next: its memory, MMU, the Z80N instructions of --zxnext
; and SAVENEX.
        device zxspectrumnext
        org 0xA000
        db $$                   ; 05
        mmu 6-7, 80             ; pages 80 and 81 (bank 40)
        org 0xC000
        db $$                   ; 50
        org 0xE000
        db $$                   ; 51
        org 0x8000
start:  nextreg 0x56, 80        ; ED 91 56 50
        nextreg 0x57, a         ; ED 92 57
        add hl, a               ; ED 31
        add de, 0x1234          ; ED 35 34 12
        push 0x1234             ; ED 8A 12 34
        mul d, e                ; ED 30
        swapnib                 ; ED 23
        test 0x80               ; ED 27 80
        pixelad                 ; ED 94
        setae                   ; ED 95
        jp (c)                  ; ED 98
        savenex "game.nex", start
        savenex "game.nex", start, 0xBFFE, 40, 1
        savenex "title.nex", start, 0xFFFE, 0, 7, 0x4000
