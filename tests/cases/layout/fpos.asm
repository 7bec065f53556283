; FPOS moves the write position of the output file; the raw file keeps the emission order.
	output "fpos_out.bin"
	db 1,2,3,4,5,6,7,8,9,10
	fpos -2
	db 0xA9
	fpos 0
	db 0xA1
	fpos +2
	db 0xA4
	fpos
	fpos 12
	db 0xAC
