; Messages and the listing by source line: errors and warnings are shown on
; the console only, so that every line of the listing is a line of the
; layout; the line of an error is listed as any other.
	org 0x8000
	ld a,300
	jp nowhere
	nop
