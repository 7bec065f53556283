; Operators and their precedence.
        db 1+2*3, (1+2)*3      ; 07 09
        db 2*3 mod 4           ; 02
        db 1 shl 4 + 1         ; 20
        db 3 <? 7, 3 >? 7      ; 03 07
        db low 0x1234, high 0x1234  ; 34 12
        dw -7/2 >> 16          ; FF 7F
        dd 3 < 5               ; FF FF FF FF
