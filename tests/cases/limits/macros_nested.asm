; A macro may expand inside 255 expansions of itself (256 in all); 257
; nested expansions end the run.
	MACRO deep n
	IF n > 0
	deep n-1
	ENDIF
	ENDM
	deep 255
	nop
	deep 256
