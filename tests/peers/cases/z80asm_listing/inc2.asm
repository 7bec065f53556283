	include "inc1.asm"
	db 2
