; An instance whose address is settled only in the second pass takes it there,
; like any label: the third pass finds nothing changed.
	STRUCT pt
x	byte
	ENDS
	ds later
p	pt 1
	dw p, p.x
later	equ 2
