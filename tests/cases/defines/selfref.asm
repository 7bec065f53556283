; A define that contains its own name is rescanned until the nesting limit.
	DEFINE A A+1
	db 1
	ld a,A
