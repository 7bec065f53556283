; A macro may not define a macro while it is expanded.
	MACRO outer
	MACRO inner
	ENDM
	db 1
	ENDM
	outer
