; A 128K tape: loader 103 with an entry for each page that holds anything
; besides those in slots 1 and 2 (pages 0 and 1 here; page 7 is empty),
; each trimmed of the zeros the program never wrote, then the main block.
	device zxspectrum128
	org 0xC000,1
	db 0,0,0xB1,0xB2
	org 0xC000,0
	db 0xB0
	org 0x8000
start	di
	ld bc,0x7FFD
	ld a,0x11
	out (c),a
	ld hl,(0xC002)
	ld (0x9000),hl
	ld a,0x10
	out (c),a
	ld a,(0xC000)
	ld (0x9002),a
	halt
	savetap "t.tap",start
