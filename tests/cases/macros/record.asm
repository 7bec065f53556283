; MACRO records its body unchanged up to ENDM in any of its spellings; an
; endm after a label field does not end it.
	MACRO a1
	db 1
	ENDM
	MACRO a2
	db 2
	.endm
	MACRO a3
x	endm
	db 3
	ENDM
	MACRO a1
	db 4
	ENDM
	MACRO
	MACRO 5x
	MACRO bad a,1
	endm
	MACRO bad2 a b
	ENDM
	a1
	a2
	a3
