; SIZE pads every output file with zeros when it is closed; the raw file gets them too.
	size 16
	output "padded1.bin"
	db 1,2,3,4,5,6,7,8,9,10
	output "padded2.bin"
	db 0xFF
