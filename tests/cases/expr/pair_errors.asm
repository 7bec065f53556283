; A bracketed right operand that fails still looks for its close.
	db 1 + (2
	db 1 + (2 * 3
	db 1 + (2 *)
	db 1 + (2 * 3 4)
	db 1 + ()
	db 1 * 2 / 0, 3 + (4 / 0)
