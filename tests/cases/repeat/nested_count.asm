; The count of a DUP inside a body being recorded is only checked there:
; defines, macro arguments and defines made earlier in the same body report
; nothing. A count that cannot be read ends the outer body at the inner EDUP.
	DEFINE COUNT 2
	DUP 2
	DUP COUNT
	db 1
	EDUP
	EDUP
	MACRO rows n
	DUP 2
	DUP n
	db 2
	EDUP
	EDUP
	ENDM
	rows 3
	DUP 1
	DEFINE INNER 2
	DUP INNER
	db 3
	EDUP
	UNDEFINE INNER
	EDUP
	DUP 1
	DUP )
	db 4
	EDUP
	EDUP
