; A negative block size ends the run in pass 1.
	ds 2
	ds -1,5
	db 1
