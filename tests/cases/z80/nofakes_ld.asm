; without fake instructions LD, LDI and LDD keep only their real forms
 ldi
 ldd
 ld bc,de
 ld hl,ix
 ld ix,iy
 ld bc,(hl)
 ld de,(ix+127)
 ld (hl),bc
 ld (iy+127),hl
 ld hl,(5)
 ld sp,hl
 ld a,b
 ldi a,(hl)
 ldd (hl),5
