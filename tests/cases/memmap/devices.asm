; Several devices in one run: a section for each device pass 3 wrote to,
; and one for the address space written without a device, in the order
; pass 3 first wrote to them. DEVICE with the name in lower case sets up a
; fresh device each time, so its second use has a section of its own.
	device zxspectrum48
	org 0x8000
in48:	db 0x48
	device none
	org 0x9000
plain:	db 0
	device zxspectrum1024
	org 0xC000,63
top:	db 1
	device zxspectrum48
	org 0x8000
	db 0x49
