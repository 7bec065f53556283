; 1000 modules may be open at once: the first DUP opens them and closes
; them again; the second opens one more, which ends the run.
	dup 1000
	module m
	edup
	dup 1000
	endmodule
	edup
	nop
	dup 1001
	module m
	edup
