; Conditional assembly.
        define DEBUG
        ifdef DEBUG
        db 1
        else
        db 2
        endif                  ; 01
        if $ < 0x100
        db 3                   ; 03
        endif
