; A symbol file that loses its bytes (a full disk) ends the run with an error.
main	nop
