; DUP in the listing: the DUP line, then each replayed statement that produced
; bytes, marked '>' with the line it came from; byte rows of a replayed
; statement; no EDUP line; a DUP in an included file keeps its marks.
	org 0x8000
	dup 2
1
	db 1,2,3,4,5,6,7
	.2 db 0xA1,0xA2,0xA3,0xA4,0xA5
	edup
	include "dup.inc"
	db 0xFF
