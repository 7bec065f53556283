; byte immediates: short decimals that end the statement or its group, and the forms around them
 ld a,255
 ld b,3+4
 ld c,12 ; a comment after the number
 ld d,0
 ld e,99h
 ld h,-1
 ld l,2*100
 ld a, 7
 ld c,7,d,8
 ld b,256
