; sizes of byte fields and their tabs, strings, DS, an include, blank and comment lines
	org 0x8000
	db 1
	db 1,2
	db 1,2,3
	db 1,2,3,4
	db 1,2,3,4,5
	db 1,2,3,4,5,6
	db 1,2,3,4,5,6,7
	db 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20
	dw 1
	dw 1,2
	dw 1,2,3
	dw 1,2,3,4
	dm "A"
	dm "AB"
	dm "ABC"
	dm "ABCDEFGHIJ"
	db "AB",1
	db 1,"AB"
	db 1,"AB",2
	ds 1
	ds 2
	ds 0
	ds 5,0x41
	ds 300,0xAB
	ld ix,0x1234
	ld (ix+1),0x56
	call 0xABCD
	include "inc1.asm"
after:
	nop

; comment only line
label_only:
	ld bc,0x1234 ;comment right after
	LD DE,0ABCDh
	jp label_only
