; UNDEFINE removes a label in pass 1 and leaves its entry empty; no label file
; shows an empty entry. A label whose definition runs again in pass 2 is
; defined again, under the entry its name got when it reached the table again.
	device zxspectrum128
	labelslist "undefine.txt"
	org 0x8000
	ifnused later	; only pass 1 assembles this: later is used from then on
once	nop
	undefine once
	endif
again	nop
first	nop
	undefine again
	dw again
later	nop
	dw later
