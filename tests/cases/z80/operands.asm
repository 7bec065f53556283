; register names match only in one case, displacements and byte ranges
Ixh equ 0x21
iX equ 0x22
Hl equ 0x23
Sp equ 0x24
a1 equ 0x25
bc_ equ 0x26
 cp Ixh
 cp iX
 cp Hl
 cp Sp
 cp a1
 cp bc_
 cp XL
 cp xl
 cp ly
 cp HX
 inc (ix)
 inc [ix]
 inc [ix+5]
 inc (ix 5)
 dec (iy-1)
 inc (ix+128)
 dec (iy-129)
 add a,256
 cp -128
 cp -129
 add a,255
 sub (5)
 sub [5]
 inc [hl)
 inc (ix+1]
 inc (hl)
 DEC (HL)
 dec [iy]
 Inc b
 sli b
 SLL B
 SLI C
