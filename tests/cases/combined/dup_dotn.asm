; A DUP of `.N`-repeated statements: each replay repeats them again.
	DUP 2
	.3 db 1
	.(1+1) nop
	db 2
	EDUP
