; A ZX Spectrum 128K program with code in two memory pages: the main part at
; 0x8000 maps page 1 and then page 3 into 0xC000 and calls a routine that
; lives in each. The tape loader puts every page back where it belongs.
;
;     brimvex pages128.asm     writes pages128.tap, .tzx, .sna and .z80

CHAN_OPEN       equ 0x1601              ; ROM: open the channel of stream A
PRINT_A         equ 0x10                ; ROM restart: print the character in A
ENTER           equ 13
MEMORY_PORT     equ 0x7FFD              ; bits 0-2: page at 0xC000; bit 4: 48K ROM
BANKM           equ 0x5B5C              ; the system's copy of the last value sent

                device zxspectrum128

                org 0x8000
start:          ei
                ld a,2
                call CHAN_OPEN
                ld hl,title
                call print
                ld a,1
                call map_page
                call page1_greet        ; code in page 1
                ld a,3
                call map_page
                call page3_greet        ; code in page 3
                ld a,0
                call map_page
forever:        halt
                jr forever

; Maps page A into 0xC000, with the 48K ROM, as the system would.
map_page:       or 0x10
                ld bc,MEMORY_PORT
                di
                ld (BANKM),a
                out (c),a
                ei
                ret

; Prints the text at HL up to a zero byte.
print:          ld a,(hl)
                or a
                ret z
                rst PRINT_A
                inc hl
                jr print

title:          db "Two pages, two greetings:",ENTER,ENTER,0

                org 0xC000,1            ; page 1 into slot 3
page1_greet:    ld hl,.text
                jp print
.text:          db "Hello from page 1 ($$ is page ",'0'+$$,")",ENTER,0

                org 0xC000,3            ; page 3 into slot 3
page3_greet:    ld hl,.text
                jp print
.text:          db "Hello from page 3 ($$ is page ",'0'+$$,")",ENTER,0

                org 0xC000,0            ; page 0 is in slot 3 when the program starts
                savetap "pages128.tap",start
                savesna "pages128.sna",start
                savetzx "pages128.tzx",start
                savez80 "pages128.z80",start
