; An upper-case name returns to the device of that name with its memory; a
; lower-case one sets up a fresh device. A failed DEVICE, like NONE, leaves
; emulation mode.
	device ZXSPECTRUM48
	org 0x8000
	db 0x11
	device zxspectrum128
	device ZXSPECTRUM48
	db {0x8000}&255
	device zxspectrum48
	org 0x8000
	db {0x8000}&255
	device ZxSpectrum48
	page 1
	device none
	slot 1
	device 48k
	device
	device ZXSPECTRUM48
	db {0x8001}&255
	device NONE
	org 0x8000,5
