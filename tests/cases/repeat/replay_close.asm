; A closing word produced while the innermost block is being replayed (here
; by a define) has no block to close; the replay goes on.
	DEFINE CLOSE EDUP
	DUP 2
	db 1
	CLOSE
	db 2
	EDUP
	db 3
