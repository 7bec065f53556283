; Listing layout: byte columns, byte rows, include marks, generated and skipped lines.
	org 0x8000
start
	db 0x3E,1
	db 1,2,3,4,5
	db 1,2,3,4,5,6
	ds 100,0xE5
	dw 0x1234
	org 0x9000
	db 0xAA,0xBB,0xCC
	dw 1,2,3
	include "basic.inc"
	dd 0x11223344
	.2 db 0x11
	/* a comment
	still the comment
	*/ db 0x22
