; TZX tapes beside the TAP tapes of the same memory: the 48K loader with a
; screen, the 128K loader with pages, the loader of the larger models; a
; text block names each program after its file.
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
	savetap "t48.tap",start
	savetzx "t48.tzx",start
	savetzx "sub/v1.2/my game.tape.tzx",start

	device zxspectrum128
	org 0xC000,1
	db 0xB1
	org 0xC000,6
	db 0, 0, 0xB6
	org 0x8000,0
start128
	di
	ld bc,0x7FFD
	ld a,0x11
	out (c),a
	ld a,(0xC000)
	ld (0x9000),a
	ld a,0x16
	out (c),a
	ld a,(0xC002)
	ld (0x9001),a
	halt
	savetap "t128.tap",start128
	savetzx "t128.tzx",start128

; Changed system variables, which no tape holds, are named by the directive.
	device zxspectrum1024
	org 0x5C00
	db 1
	savetap "t1024.tap",0x8000
	savetzx "t1024.tzx",0x8000
