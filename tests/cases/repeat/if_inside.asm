; IF blocks inside a DUP body take their statements from the body being
; replayed, at every depth: IF in DUP, DUP in IF in DUP, IF in DUP in IF.
	DUP 2
	IF 1
	db 1
	ELSE
	db 2
	ENDIF
	EDUP
	db 0xAA
	DUP 2
	IF 1
	DUP 2
	db 3
	EDUP
	ENDIF
	EDUP
	db 0xBB
	IF 1
	DUP 2
	IF 0
	db 4
	ELSE
	db 5
	ENDIF
	EDUP
	ENDIF
	db 0xCC
	DUP 3
	IF $ & 1
	db 6
	ELSE
	db 7
	db 8
	ENDIF
	EDUP
	nop
