; END met while a body is replayed ends the pass at once.
	DUP 3
	db 1
	END
	db 2
	EDUP
	db 3
