; DUP blocks and the .N prefix.
start
        dup 2
        db 1
        dup 2
        db 2
        edup
        edup                   ; 01 02 02 01 02 02
        .3 nop                 ; 00 00 00
        .(1+1) db $ - start    ; 09 0A
