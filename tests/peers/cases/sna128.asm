; 128K snapshots: pages 5, 2, the page in slot 3, the paging block, then the
; other pages of 0 to 7. The program reads a marker from three banks.
	device zxspectrum128
	org 0xC000,0
	db 0xA0
	page 1
	org 0xC000
	db 0xA1
	org 0xC000,7
	db 0xA7
	org 0x8000,0
start	di
	ld bc,0x7FFD
	ld a,0x11
	out (c),a
	ld a,(0xC000)
	ld (0x9000),a
	ld a,0x17
	out (c),a
	ld a,(0xC000)
	ld (0x9001),a
	ld a,0x10
	out (c),a
	ld a,(0xC000)
	ld (0x9002),a
	halt
	savesna "p0.sna",start
	page 5
	savesna "p5.sna",start
