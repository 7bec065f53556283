; DUP counts whose product no program needs: the run ends once the pass has
; handled 16777216 statements, instead of running for hours.
	dup 65535
	dup 65535
	nop
	edup
	edup
