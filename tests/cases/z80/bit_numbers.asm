; bit numbers: one digit before its comma, and every other form of the number
 bit 1+2,a
 bit 3 ,a
 bit 07,b
 set 2*3,c
 res 5,(ix+1)
 bit 9-2,h
 set 0,l,4,e
