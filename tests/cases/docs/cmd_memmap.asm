; brimvex --memmap=game.map game.asm
        device zxspectrum128
        org 0x8000
start   call draw
        jr start
draw    ld hl,0x4000
        ld (hl),0xFF
        ret
        org 0x8006
fix     ld hl,0x4001
        org 0xC000,1
level1  ds 256,0
