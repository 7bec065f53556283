; index displacements: a sign and a short decimal before the bracket, and the forms around it
 ld a,(ix+5)
 ld b,(iy-5)
 ld c,(ix+127)
 ld d,(iy-128)
 ld e,(ix+ 3)
 ld h,(iy+2*3)
 ld l,(ix+0)
 ld (iy-1),a
 inc (ix+010)
 ld a,[iy+7]
 ld a,(ix+128)
 ld a,(iy-129)
