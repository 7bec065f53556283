; A macro body still open at the end of the file is fatal.
	MACRO m
	db 1
