; A block comment still open at the end of the source is reported where it
; was opened: everything after it was taken for comment.
	db 1
	/* start
	db 2
	*/ db 3 /* again
	db 4
