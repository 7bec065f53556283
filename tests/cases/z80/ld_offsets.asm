; the fake loads and stores through (XY+d) also address d+1
 ld bc,(ix+127)
 ld de,(iy+127)
 ld hl,[ix+127]
 ld hl,(ix+126)
 ld bc,(ix-128)
 ld de,(iy-1)
 ld hl,(ix+383)
 ld (ix+127),bc
 ld (iy+127),de
 ld [ix+127],hl
 ld (ix+126),hl
 ld (iy-128),bc
