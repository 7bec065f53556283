; ALIGN inside a definition leaves gaps that instances fill with zeros, so an
; instance is as long as its structure and agrees with its labels.
	STRUCT al
a	byte 1
	align 4
b	word 2
	##
c	byte 3
	ENDS
	STRUCT outer
	byte 9
in	al
	byte 8
	ENDS
i	al
o	outer
	dw al, al.b, al.c, outer, outer.in.c, o.in.c
