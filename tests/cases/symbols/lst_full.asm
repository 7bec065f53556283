; A listing that loses its bytes (a full disk) ends the run with an error when it is closed.
main	nop
	db 1
