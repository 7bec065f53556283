; LABELSLIST on the Next: from 0xC000 up the 16 KiB bank of the 8 KiB page
; mapped at the label, and the offset in the bank.
                device zxspectrumnext
                labelslist "l.lbl"
                org 0x8000
main:           nop                     ; bank 2
                mmu 6-7, 80
                org 0xC000
low:            nop                     ; bank 40 (pages 80, 81)
                org 0xE001
high:           nop
                mmu 7, 7
                org 0xE002
odd:            nop                     ; page 7: the second half of bank 3
                org 0x5000
scr:            nop
