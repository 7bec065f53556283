; Structure definitions, the labels they define, and their instances.
	org 0x8000
	STRUCT pt
x	byte 1
y	word 2
	ENDS
p1	pt
p2	pt 5, 0x1234
	STRUCT hdr, 2
a	byte 7
	ENDS
h	hdr
	STRUCT blk
b	block 3, 0xFF
c	db
	ENDS
bb	blk 9
	STRUCT rect
tl	pt
br	pt
	ENDS
r1	rect {1,2},{3,4}
r2	rect 1,2,3,4
	STRUCT all
	d24 0x123456
	dword 0x11223344
	defw 0x5566
	# 2
	ds 1, 0xEE
	ENDS
	all
	dw pt, pt.x, pt.y, p1, p1.x, p1.y, p2.y
	dw hdr, hdr.a, h.a, blk, blk.c, bb.c
	dw rect, rect.tl.x, rect.tl.y, rect.br.x, rect.br.y, r2.br.y
	dw all
