1       nop
        jp 1B
        jp 1F
        jp 2F
1       nop
2       nop
1       jp 1B
        jp 3F
1 equ 5
199999999 nop
1999999999 nop
        jp 199999999B
        ds later
4       nop
        jp 4B
later   equ 2
