; SAVENEX stores every 16 KiB bank that holds a byte written in pass 3, whole,
; in the loaders' order (5, 2, 0, 1, 3, 4, then upwards), and nothing else;
; a bank from 48 up asks for the 2 MB machine. The check reads the file back
; and compares each bank with a SAVEBIN dump of the same memory.
                device zxspectrumnext
                org 0x8000                      ; bank 2, page 4
start:          nextreg 0x07,3 - 1 + 1
                mmu 6-7, 60*2                   ; bank 60 at 0xC000
                jp 0xC000
                org 0x6000                      ; bank 5, second page only
                db 0x5A
                org 0x0000                      ; slots 0-1: pages 14-15, bank 7
                db "low"
                mmu 7, 7                        ; the second page of bank 3 alone
                org 0xFFFF
                db 0x33
                mmu 6, 12                       ; the first page of bank 6
                org 0xC000
                db 0x66
                mmu 6-7, 222                    ; bank 111, its last byte
                org 0xFFFF
                db 0x6F
                mmu 6, 2                        ; bank 1, a byte stored again
                org 0xC000
                db 1
                org 0xC000
                db 0x11
                mmu 6-7, 120
                org 0xC000
                ld a,2
                out (254),a
                jr $
                savenex "banks.nex", start, 0xBFFE, 60, 1
                ; the dumps (banks 0 and 4 were not written, and are not stored)
                mmu 6-7, 2
                savebin "bank1.bin", 0xC000, 0x4000
                mmu 6-7, 4
                savebin "bank2.bin", 0xC000, 0x4000
                mmu 6-7, 6
                savebin "bank3.bin", 0xC000, 0x4000
                mmu 6-7, 10
                savebin "bank5.bin", 0xC000, 0x4000
                mmu 6-7, 12
                savebin "bank6.bin", 0xC000, 0x4000
                mmu 6-7, 14
                savebin "bank7.bin", 0xC000, 0x4000
                mmu 6-7, 120
                savebin "bank60.bin", 0xC000, 0x4000
                mmu 6-7, 222
                savebin "bank111.bin", 0xC000, 0x4000
