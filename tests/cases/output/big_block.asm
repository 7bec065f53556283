; Blocks larger than the output buffer reach every file whole.
	output "big_out.bin"
	ds 20000,0x5A
	db 1
	ds 8191
	db 2
