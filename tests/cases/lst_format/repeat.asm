; DUP and REPT in the listing by source line: the block's lines are listed
; as the file has them, without bytes; its replays follow its EDUP line like
; a macro expansion of a macro named DUP. A .N repeat puts all its bytes on
; its own line in a file, and makes one line for each repeat in a replay.
	org 0x8000
	dup 2
	db 0xA1
	rept 2
	nop
	endr
	edup
	.3 db 1,2
	dup 2
	.2 ret
	edup
	macro rep n
	dup n
	db n
	edup
	endm
	rep 2
	halt
