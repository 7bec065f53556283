; Defines that expand to other defines inside macro arguments: the calling
; statement is substituted, rescans included, before its arguments are bound.
	DEFINE ROW BASE+8
	DEFINE PAIR <ROW, BASE>
	DEFINE BASE 0x40
	MACRO put a, b
	db a, b
	ENDM
	put ROW, BASE
	put PAIR, 1
	DEFINE NAME value
	MACRO named n
n	equ 7
	ENDM
	named NAME
	db value
