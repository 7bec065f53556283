1       nop
        jp 1B
        jp 1F
        jp 2F
1       nop
2       nop
1       jp 1B
        jp 3F
1 equ 5
