; Operand forms, groups, fake and R800 instructions.
        ld a,(ix-3)            ; DD 7E FD
        inc b,c                ; 04 0C
        ld a,(5)               ; 3A 05 00
        ld a,(5)+1             ; 3E 06
        jp (hl)                ; E9
        ex af,af'
        ld bc,de               ; 42 4B
        ld hl,(ix+2)           ; DD 6E 02 DD 66 03
        ldi a,(hl)             ; 7E 23
        sub hl,de              ; B7 ED 52
        srl bc                 ; CB 38 CB 19
        mulub a,c              ; ED C9
