; ZXSPECTRUM48: pages 0 to 3 in slots 0 to 3, the system variables, white
; attributes and the machine stack with the graphics at the top of memory.
	device zxspectrum48
	org 0x0000
	db $$
	org 0x4000
	db $$
	org 0x8000
	db $$
	org 0xC000
	db $$
	db {0x5800}&255, {0x5AFF}&255, {0x5B00}&255, {0x5C00}&255
	db {0xFF57}&255, {0xFF58}&255, {0x8001}&255
	dw {0xFFFD}
	savebin "sys.bin",0x5C00,257
	savebin "top.bin",0xFF2D
	savebin "attr.bin",0x5800,768
