; A macro may call itself while a condition holds.
	MACRO fill n
	IF n > 0
	db n
	fill n-1
	ENDIF
	ENDM
	fill 3
