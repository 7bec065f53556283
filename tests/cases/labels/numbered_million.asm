; A million numbered labels, each referenced backwards: every reference
; must find its label at once (a search along the list took 51 s for
; 200000 of them, and hours for the millions a long DUP can make).
	dup 1000000
1	jr 1b
	edup
