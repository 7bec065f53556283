; Loader 104 serves the 256K, 512K and 1024K models, with room for
; PagesCount - 2 page entries. When slots 1 and 2 show the same page, one
; more entry can arise and the room grows to hold it.
	device zxspectrum256
	org 0xC000,1
	db 0xB1
	org 0x8000,0
start	di
	ld bc,0x7FFD
	ld a,0x11
	out (c),a
	ld a,(0xC000)
	ld (0x9000),a
	halt
	savetap "t256.tap",start

; Nothing above 0x5E00: a main block of no bytes, loaded at 0x5E00.
	device zxspectrum512
	savetap "t512.tap",0x8000
	device zxspectrum1024
	savetap "t1024.tap",0x8000

	device zxspectrum128
	org 0xC000,0
	db 0xC0
	org 0xC000,1
	db 0xC1
	org 0xC000,2
	db 0xC2
	org 0xC000,3
	db 0xC3
	org 0xC000,4
	db 0xC4
	org 0xC000,6
	db 0xC6
	org 0xC000,7
	db 0xC7
	slot 2
	page 5
	savetap "shared.tap",0
