; At the start of a pass the addresses begin again at 0 while the device of
; the last pass is still active: the first byte of pass 3 is stored at
; address 0, not where pass 2 stopped storing (0x8003).
	db 0x77
	DEVICE ZXSPECTRUM48
	org 0x8000
	db 0x01
	db {0x0000}&255, {0x8003}&255
