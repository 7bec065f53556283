; A 48K tape with a screen: the BASIC loader, loader 102, the screen block
; and the main block, which the untouched top of memory does not lengthen.
	device zxspectrum48
	org 0x8000
start	di
	ld a,(data)
	ld (0x4001),a
	ld hl,(0x4000)
	ld (0xA000),hl
	halt
data	db 0x5A
	org 0x4000
	db 0x77
	savetap "t.tap",start
