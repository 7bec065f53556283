; Paints the ZX Spectrum screen in colour stripes: every character row of the
; attribute area gets the paper colour of its entry in a table of eight, the
; table is used three times down the screen, and the border turns blue.
; Load it at 0x8000 and run it with RANDOMIZE USR 32768.

ATTRIBUTES      equ 0x5800              ; 24 rows of 32 attribute bytes
COLUMNS         equ 32
ROWS            equ 24
BAND_ROWS       equ 8                   ; rows per pass over the table
ULA_PORT        equ 0xFE                ; low three bits: border colour

                org 0x8000

start:          ld hl,(attribute_start)
                ld c,ROWS/BAND_ROWS
band:           ld de,paper_colours
                ld b,BAND_ROWS
row:            push bc
                ld a,(de)               ; this row's attribute
                inc de
                ld b,COLUMNS
cell:           ld (hl),a
                inc hl
                djnz cell
                pop bc
                djnz row
                dec c
                jr nz,band

                ld a,(border_colour)
                out (ULA_PORT),a
                ret

attribute_start dw ATTRIBUTES
border_colour   db 1                    ; blue
; paper colour in bits 3-5, ink in bits 0-2: black to white, contrasting ink
paper_colours   db 0x07,0x0E,0x15,0x1C,0x23,0x2A,0x31,0x38
