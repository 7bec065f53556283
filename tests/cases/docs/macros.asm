; A macro with arguments and a local label.
        macro fill value, count
        ld a,value
        ld b,count
.loop   ld (hl),a
        inc hl
        djnz .loop
        endm

        fill 0, 32             ; 3E 00 06 20 77 23 10 FC
        fill <','>, 8          ; 3E 2C 06 08 77 23 10 FC
