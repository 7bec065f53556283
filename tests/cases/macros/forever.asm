; A macro that calls itself without end stops at the nesting limit with a
; message naming it, in the first pass.
	MACRO forever
	nop
	forever
	ENDM
	forever
