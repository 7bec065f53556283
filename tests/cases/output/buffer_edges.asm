; Instructions and data lists that reach past the end of the output buffer
; (8192 bytes) go out whole and in order, and so do the short ones that
; fall just before its end.
	ds 8190,0x11
	ld ix,0x1234		; DD 21 34 12 across the first edge
	ds 16384 - 8194 - 3,0x22
	db 1,2,3,4,5,6		; across the second
	ds 24576 - 16387 - 2,0x33
	dw 0x0201,0x0403	; across the third
	ds 32768 - 24578 - 1,0x44
	d24 0x030201		; across the fourth
	dword 0x04030201
	push ix,iy,hl
	ds 40960 - 32779 - 11,0x55
	nop
	ld a,b
	ld (iy-2),0x77		; FD 36 FE 77
	ld hl,(0x5C00)		; 2A 00 5C
	rst 0x38		; ends one byte short of the fifth edge
	pop af
