; A write that does not go through whole is fatal.
	output "/dev/full"
	ds 9000
	db 1
