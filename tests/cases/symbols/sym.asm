; Symbol file and label table: defined labels only, in the order their names first appeared.
	org 0x8000
main	jp data
_tmp	equ 5
	module m
loop	call other
.local	jr loop
	endmodule
data	db 0
big	equ 0x12345
huge	equ 0x10000000
neg	equ -1
other	equ main
count	= 3
count	= 4
fwd	dw later
later	nop
