; A ZX Spectrum 48K program that prints a greeting in colour with the ROM's
; print routine and turns the border blue. Assembled in the emulated memory
; of a 48K machine, it is saved as a tape that loads and starts itself (TAP
; and TZX) and as a snapshot that starts at once (SNA and .z80).
;
;     brimvex hello48.asm      writes hello48.tap, .tzx, .sna and .z80

CHAN_OPEN       equ 0x1601              ; ROM: open the channel of stream A
PRINT_A         equ 0x10                ; ROM restart: print the character in A
INK             equ 16                  ; print control codes
PAPER           equ 17
ENTER           equ 13
END_OF_TEXT     equ 0xFF                ; 0 cannot end the text: it is also black
ULA_PORT        equ 0xFE                ; low three bits: border colour

                device zxspectrum48
                org 0x8000

start:          ei
                ld a,2                  ; stream 2: the upper screen
                call CHAN_OPEN
                ld hl,message
next:           ld a,(hl)
                cp END_OF_TEXT
                jr z,done
                rst PRINT_A
                inc hl
                jr next
done:           ld a,1                  ; blue
                out (ULA_PORT),a
forever:        halt                    ; wait for the next frame, for ever
                jr forever

message:        db INK,2,"Hello",INK,0," from ",INK,1,"Brimvex",INK,0,"!",ENTER
                db ENTER,PAPER,6," 48K, from tape or snapshot ",PAPER,7,ENTER,END_OF_TEXT

                savetap "hello48.tap",start
                savesna "hello48.sna",start
                savetzx "hello48.tzx",start
                savez80 "hello48.z80",start
