; Structures in the listing by source line: the definition's lines without
; bytes, the instances with all their bytes on their line.
	org 0x8000
	struct point
x	byte 1
y	word 0x1234
	block 3,0xEE
	ends
p1	point
p2	point 2,0x5678
	point
