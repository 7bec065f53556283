; --lstlab with the listing by source line: after the final address, the
; labels as z80asm's label file has them, "NAME:<tab>equ $xxxx", sorted by
; name byte by byte (upper case first); local and module labels by their
; full names, a negative value in 32 bits.
	org 0x8000
zeta:	nop
.loop:	jr .loop
Alpha:	ret
	module sound
beep:	ret
	endmodule
neg	equ -1
big	equ 0x12345
_under	equ 5
