test            equ 0x55
swapnib:        ld a,test
                macro mul
                db 0xED, 0x30
                endm
                mul
                swapnib
                nextreg 0x50,1
                add hl,a
                add de,0x1234
                push 0x1234
                jp swapnib
