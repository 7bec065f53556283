; LDI and LDD: the block instruction alone, load and step with operands
 ldi
 ldd
 ldi a,(hl)
 ldd a,(hl)
 ldi b,[hl]
 ldd l,(hl)
 ldi c,(ix+4)
 ldd e,(iy-1)
 ldi a,(bc)
 ldd a,(de)
 ldi (bc),a
 ldd (de),a
 ldi (hl),d
 ldd (hl),5
 ldi (ix+1),h
 ldd (iy+2),(3)
 ldi bc,(hl)
 ldi de,(hl)
 ldi bc,(ix+2)
 ldi de,(iy)
 ldi hl,(ix-1)
 ldi (hl),bc
 ldi (hl),de
 ldi (ix+1),bc
 ldi (iy+1),de
 ldi [ix+1],hl
 ldi a,(hl),(hl),b
 ldi 5
 ldd (hl),bc
 ldd bc,(hl)
 ldi hl,(hl)
 ldi a,(c)
 ldi a
 ldi (hl],a
