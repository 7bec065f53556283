; Messages raised inside macro bodies name the line of the call; inside DUP
; replays, the line of the replayed statement.
	MACRO load v
	nop
	ld a,v
	ENDM
	load 1
	load 300
	DUP 2
	nop
	ld b,256
	IF 1
	ld c,257
	ENDIF
	EDUP
	MACRO twice v
	DUP 2
	ld d,v
	EDUP
	ENDM
	twice 258
	DUP 2 : ld e,259 : EDUP
