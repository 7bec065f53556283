; labels, comments, ORG, EQU, data, DS
	org 0x8000
SCREEN:	equ 0x4000		; screen address
start:	ld hl,SCREEN	; point at screen
	ld (hl),0xAA
	ld a,(ix+5)
loop:	jr loop
msg:	defb "Hello",13,0
words:	defw start,0x1234,loop
space:	defs 6
	defs 3,0xff
	nop
