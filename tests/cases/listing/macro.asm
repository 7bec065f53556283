; Macros in the listing: the definition with its body as skipped lines, the
; call, then the generated lines that produced bytes, marked '>', with the
; call's line number; a DUP in the body replays its lines as generated lines.
	org 0x8000
	macro fill n
.top	; a label-only line
	db n
	dup 2
	db n+1
	nop
	edup
count	= 3
	endm
	fill 5
	fill 7
	db 0xFF
