; JP, CALL and RET: conditions, register forms, targets beyond 16 bits
 jp hl
 jp (hl)
 jp [hl]
 jp ix
 jp (iy)
 jp (5)
 jp (hl),lbl
 jp nz,1,z,2
 jp s,3
 call ns,4
 call -1
 call (hl)
 call 65536
 jp 65536
 jp -32768
 ret z,nz
 ret z,
 ret 5
 ret m,pe,po,p,c,nc
 jp [5]
 jp (ix+5)
 jp b
 jp c 5
 call z
lbl nop
