; How a definition and its instances are listed.
	STRUCT pt
x	byte 1
y	word 2
	ENDS
p1	pt
p2	pt 3, 4
