; DEFINE stores the rest of its statement, substituted when it is made; a
; newer define of a name hides the older one until it is removed.
	DEFINE X 10
	ld a,X
	DEFINE S   1 + 2
	db S*2
	DEFINE Y X+1
	db Y
	DEFINE X 20
	db X, Y
	UNDEFINE X
	db X
	UNDEFINE X
	IFDEF X
	db 0xEE
	ENDIF
	DEFINE EMPTY
	db 7 EMPTY
	IFDEF _ERRORS
	db 0x55
	ENDIF
