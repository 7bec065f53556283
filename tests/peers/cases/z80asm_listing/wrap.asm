; the address wraps at 16 bits; a file found through the include path
	org 0xfffe
	ld bc,0x1234
	nop
	include "deep.asm"
