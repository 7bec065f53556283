; The rest of an ENDM statement is substituted after the MACRO statement has
; been parsed: a block comment opened there stays open for what follows.
	MACRO m
	db 1
	ENDM /* the comment starts here
	db 2
	*/ m
