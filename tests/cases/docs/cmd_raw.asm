; brimvex --nologo --raw=all.bin main.asm data.asm
        org 0x8000
        ld hl,table
        ret
