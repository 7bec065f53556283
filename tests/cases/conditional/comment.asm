; Inside a block comment no ENDIF or ELSE ends an assembled branch.
	IF 1
	db 1
	/*
	ENDIF
	ELSE
	*/
	db 2
	ENDIF
	db 3
