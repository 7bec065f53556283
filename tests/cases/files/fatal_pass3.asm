; A fatal error in pass 3 closes every file first: the OUTPUT file gets its
; SIZE padding (and so does the raw file), the export file and the listing
; keep what they were given.
	device zxspectrum48
	size 8
	org 0x8000
	output "code.bin"
start:	db 1,2,3
	export start
	savebin "fatal_pass3.asm",0x8000,3
	db 4
