; The larger models: pages 0, 5, 2 and 7 in slots 0 to 3, the 128K system
; variables, and the number of pages each has.
	device zxspectrum128
	org 0x0000
	db $$
	org 0x4000
	db $$
	org 0x8000
	db $$
	org 0xC000
	db $$
	db {0x5800}&255, {0x5AFF}&255, {0x5B00}&255
	savebin "s128.bin",0x5C00,291
	page 8
	slot 4
	device zxspectrum256
	savebin "s256.bin",0x5C00,291
	page 16
	page 15
	db $$
	device zxspectrum512
	savebin "s512.bin",0x5C00,291
	page 32
	device zxspectrum1024
	savebin "s1024.bin",0x5C00,291
	page 64
	page 63
	org 0xC000
	db $$
