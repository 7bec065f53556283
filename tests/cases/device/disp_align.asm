; Under DISP the bytes are stored at the real address; ALIGN without a fill
; byte leaves the memory it skips as it was, while the output gets zeros.
	device zxspectrum48
	org 0x8000
	disp 0x4000
in	db 1,2,3
	ent
	db in&255, in>>8, $&255, $>>8
	db {0x8000}&255, {0x8002}&255, {0x4000}&255
	org 0x9000
	db 0xAA,0xBB,0xCC
	org 0x9001
	align 16
	db {0x9001}&255, {0x9002}&255
