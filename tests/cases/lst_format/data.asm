; Data in the listing by source line: every byte on the statement's line;
; each string of a byte list as "..", also of DZ, DC and ABYTE (the byte DZ
; adds and the offsets ABYTE adds are in the bytes); a character constant is
; a number; DS, DEFS, BLOCK and the gap of ALIGN as "00..." or "0xVV...";
; INCBIN without its bytes.
	org 0x8000
	dz "AB",'CD'
	dc "xy",1
	abyte 1 "A",1
	db 'A','B'+1
	defm 'two'
	dw 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20
	d24 0x123456
	dword 0x11223344
	defs 2
	block 3,0x100+0x2A
	ds 1,-2
	align 16
	db 7
	align 8,0x55
	align 4
	incbin "data.bin.inc"
	db 0
