; Arguments are bound to the formal names in order; <...> holds commas and
; '!' takes the next character as it stands; a define hides an argument.
	MACRO m a,b
	db a
	db b
	ENDM
	MACRO one v
	db v
	ENDM
	MACRO two p,q
	db 1 p
	db q
	ENDM
	m 1, <2,3>
	m 4
	m 5,6,7
	one 8,
	one <9!>8>
	one <1!,2>
	two ,7
	DEFINE b 0x20
	m 11, 12
	one <1
