; the first of two sources: a local label, nested includes
	org 0x8000
first:	nop
.local:	jr .local
	include "inc2.asm"
