; The count's messages, closing words without an open block, and messages
; raised by replayed statements, each with the line of its statement.
	DUP 0
	db 1
	EDUP
	DUP -1
	db 2
	ENDR
	DUP
	ENDM
	DUP later
	db 3
	EDUP
	DUP 2
	db 4
	ld a,256
lab	nop
	.EDUP
later	equ 2
