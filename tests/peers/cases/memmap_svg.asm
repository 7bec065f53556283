; The memory map as a picture: a 128K machine with code partly written over
; and a page mapped at 0xC000, then the address space without a device.
	device zxspectrum128
	org 0x8000
code:	ds 0x1000,0xC9
	org 0x8400
patch:	ds 0x200,0
	org 0xC000,0
bank0:	ds 0x1000,2
	device none
	org 0x6000
after:	ds 0x800,1
