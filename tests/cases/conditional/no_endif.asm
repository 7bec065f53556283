; A block still open at the end of the file is fatal.
	db 1
	IF 1
	db 2
