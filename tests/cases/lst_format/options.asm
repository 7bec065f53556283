; --lst-format: an unknown layout and a missing value are reported (the run
; goes on), the last layout given counts, and default is the usual listing.
	org 0x8000
start:	ld a,1
	dup 2
	nop
	edup
