; An IF inside a macro body closes with the ENDIF of the body, also when the
; macro is called on the last line of a file; a body that ends before its
; ENDIF leaves the IF unclosed.
	MACRO good
	IF 1
	db 1
	ENDIF
	ENDM
	MACRO bad
	IF 1
	db 2
	ENDM
	bad
	good