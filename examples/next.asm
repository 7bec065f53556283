; A ZX Spectrum Next program with code in a high bank: the main part at
; 0x8000 (bank 2) maps bank 40 (pages 80 and 81) into 0xC000-0xFFFF through
; the Next's MMU registers and calls the routine there, which colours the
; screen in stripes, draws a diagonal line with the Next's pixel
; instructions and turns the border red.
;
;     brimvex --zxnext next.asm     writes next.nex

CPU_SPEED       equ 0x07                ; Next registers
MMU6            equ 0x56                ; the pages of slots 6 (0xC000) and 7 (0xE000)
MMU7            equ 0x57
ULA_PORT        equ 0xFE                ; low three bits: border colour
ATTRIBUTES      equ 0x5800              ; 24 rows of 32 attribute bytes
HIGH_PAGE       equ 80                  ; bank 40, above the 128K machine's eight

                device zxspectrumnext

                org 0x8000
start:          nextreg CPU_SPEED,3     ; 28 MHz
                nextreg MMU6,HIGH_PAGE
                nextreg MMU7,HIGH_PAGE+1
                call paint              ; code in bank 40
                nextreg MMU6,0          ; bank 0 back at 0xC000, as the loader left it
                nextreg MMU7,1
forever:        jr forever

                mmu 6-7, HIGH_PAGE      ; the same pages at 0xC000 while assembling
                org 0xC000
; Row r of the attributes gets paper colour r & 7 and the opposite ink.
paint:          ld b,24
.row:           ld a,24
                sub b                   ; A = the row, 0 to 23
                ld d,a
                ld e,32
                mul d,e                 ; DE = the row's offset
                ld hl,ATTRIBUTES
                add hl,de
                and 7
                ld c,a                  ; C = the paper colour
                swapnib
                rrca                    ; A = C << 3, the paper bits
                ld e,a
                ld a,7
                sub c                   ; the ink: the opposite colour
                or e
                ld (hl),a
                ld d,h
                ld e,l
                inc de
                push bc
                ld bc,31
                ldir                    ; the rest of the row
                pop bc
                djnz .row
; Pixel (x, y) for x = y = 0 to 191: PIXELAD gives the screen byte of
; (E, D), SETAE the bit of x in it.
                ld de,0
.pixel:         pixelad
                setae
                or (hl)
                ld (hl),a
                inc e
                inc d
                ld a,d
                cp 192
                jr nz,.pixel
                ld a,2
                out (ULA_PORT),a        ; red: it ran
                ret

                savenex "next.nex", start, 0xBFFE, 0, 0
