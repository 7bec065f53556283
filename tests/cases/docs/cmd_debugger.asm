; brimvex --lst=game.lst --lst-format=z80asm game.asm
        org 0x8000
start:  ld a,1
        call beep
        jr start
        include "lib/sound.inc"
