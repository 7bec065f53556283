; A run may open 65536 files for writing: the DUP opens 65535 OUTPUT files
; (the same name each time) and the SAVEBIN one more; the next is refused.
	device zxspectrum48
	dup 65535
	output "o.bin"
	edup
	savebin "b.bin",0x8000,1
	output "o.bin"
