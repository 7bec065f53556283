; brimvex --nologo --dep=game.d -Ilib game.asm
        device zxspectrum48
        org 0x8000
start   call beep
        jr start
        include "sound.inc"
        savetap "game.tap",start
