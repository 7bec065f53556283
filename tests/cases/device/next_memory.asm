; The Next's memory: eight slots of 8 KiB, pages 0-223, mapped at first as a
; NEX program finds them (pages 14, 15 as RAM where the ROM is); bank 5 holds
; the system area. PAGE maps into the current slot (first the one at 0xC000),
; MMU into the slots it names without selecting one.
                device none
                mmu 6, 1
                device zxspectrumnext
                org 0x0000
                display "slot 0: ", /d, $$
                org 0x2000
                display "slot 1: ", /d, $$
                org 0x4000
                display "slot 2: ", /d, $$
                org 0x6000
                display "slot 3: ", /d, $$
                org 0x8000
                display "slot 4: ", /d, $$
                org 0xA000
                display "slot 5: ", /d, $$
                org 0xC000
                display "slot 6: ", /d, $$
                org 0xE000
                display "slot 7: ", /d, $$
                display "memory: ", {0x5C00}, " ", {0x5800}, " ", {0x5AFE}, " ", {0x5B00}, " ", {0x0000}, " ", {0xFFFE}
                page 20                         ; into slot 6, at 0xC000
                org 0xC000
                display "page at 0xC000: ", /d, $$
                db 0x20, 0x21
                slot 7
                page 30
                org 0xE000
                db 0x30, 0x31
                mmu 6, 40                       ; slot 7 stays selected
                page 41
                org 0xDFFE                      ; across two slots, two pages
                db 1, 2, 3, 4
                display "across: ", {0xDFFE}, " ", {0xE000}
                savebin "across.bin", 0xDFFE, 4
                mmu 6-7, 20                     ; 20 and 21
                display "pages 20, 21: ", {0xC000}, " ", {0xE000}
                mmu 6-7, 40
                display "pages 40, 41: ", {0xDFFE}, " ", {0xE000}
                mmu 7, 30
                display "page 30: ", {0xE000}
                mmu (last-1)-last, 222          ; a slot given by a difference is bracketed
                org 0xC000
                display "mmu 6-7, 222: slot 6: ", /d, $$
                org 0xE000
                display "slot 7: ", /d, $$
                org 0xE000, 99                  ; ORG's page goes into the current slot
                display "org's page: ", /d, $$
                mmu 0-7, 0                      ; pages 0-7 everywhere
                org 0xE000
                display "mmu 0-7: ", /d, $$
                slot 8
                page 224
                org 0xC000, 224
                mmu 8, 0
                mmu 7-6, 0
                mmu 0-7, 217
                mmu 7, 224
                mmu 7 224
                mmu , 1
                mmu 5-, 1
last            equ 7
