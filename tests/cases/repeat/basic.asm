; DUP/REPT with EDUP/ENDR/ENDM: the body is recorded, then replayed count
; times, each replayed statement with the line it came from.
	DUP 3
	nop
	EDUP
	DUP 2
	DUP 3
	db 1
	EDUP
	EDUP
	REPT 2
	db 2
	ENDR
	DUP 2
	db 3
	ENDM
	dup 2 : db 4 : edup
	.DUP 2
	db 5
	EDUP
