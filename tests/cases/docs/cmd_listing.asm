; brimvex --lst=game.lst --lstlab --sym=game.sym -Ilib game.asm
        org 0x8000
start   call beep
        jr start
        include "sound.inc"
