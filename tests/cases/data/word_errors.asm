; Word, 24-bit and 32-bit list problems; a failed list emits nothing of its line.
	dw
	dd
	d24
	dw 0x12345
	d24 0x1234567
	dd 0x123456789
	dw -32768,-32769
	dw 5,1+
	dd 6,2*
	d24 7,8*
	defw 0xAAAA,
	block
	ds 2
