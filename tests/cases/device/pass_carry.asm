; The device, its mapping and memory carry over from pass to pass: page 1,
; mapped at the end of pass 2, is still in slot 3 when pass 3 starts.
	DEVICE ZXSPECTRUM128
	org 0xC000
	db $$, 0x5A
	page 7
	db {0xC000}&255
	page 1
	db {0xC000}&255, {0xC001}&255
