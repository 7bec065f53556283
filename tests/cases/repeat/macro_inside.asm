; A macro definition inside a DUP body ends the body at the macro's ENDM;
; at the replay the MACRO reads its body from what was recorded.
	DUP 2
	MACRO m
	db 1
	ENDM
	db 2
	EDUP
	m
