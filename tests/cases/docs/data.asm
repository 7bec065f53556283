; Data directives and strings.
        db "AB",'C',"D"        ; 41 42 43 44
        db "\n", '\n'          ; 0A 5C 6E
        db 'a'+1               ; 62
        abyte 1 "A",0          ; 42 01
        abytec 0 "AB"          ; 41 C2
        abytez 0x80 "A"        ; C1 00
        db 1, -1, "Hi"         ; 01 FF 48 69
        dc "AB","CD"           ; 41 C2 43 C4
        dd 0x12345678          ; 78 56 34 12
        d24 0x123456           ; 56 34 12
        ds 3, 0xFF             ; FF FF FF
        dw 0x1234, -1          ; 34 12 FF FF
        dz "AB","CD"           ; 41 42 43 44 00
