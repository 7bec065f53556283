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
        ifndef LIMIT
        define LIMIT 10
        endif
        ifn LIMIT - 10
        call helper            ; assembled: LIMIT is 10
        endif
        ifused helper
helper  ret                    ; assembled: helper is called
        endif
