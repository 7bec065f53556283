; .z80 snapshots of the 48K and the 128K model. Memory holds the runs that
; the compression must get right (a lone 0xED and the byte after it, runs
; of 0xED, runs at the 255-byte limit, a page ending in 0xED, a page of
; bytes that do not compress); the program reads marks from the pages.
	device zxspectrum48
	org 0x8000
start	di
	ld a,(0xC000)
	ld (0x9000),a
	ld hl,0x1234
	push hl
	ld (0x9001),sp
	halt
	org 0x8100
	db 0xED, 0, 0, 0, 0, 0, 0
	db 0xED, 0xED, 0x11
	db 0xED, 0xED, 0xED, 1
	db 0x41, 0x41, 0x41, 0x41, 0x41, 0x42, 0x42, 0x42, 0x42, 7
	ds 300, 0x55
	ds 5, 0xED
	db 0
	ds 255, 0x66
	ds 256, 0x77
	ds 300, 0xED
	db 0xED, 5, 5, 5, 5, 5, 5
	org 0xBFFF
	db 0xED
	org 0xC000
	incbin "noise.bin"
	savez80 "s48.z80",start
	savez80 "t48.z80",start,0x9100
	savebin "s48.bin",0x4000,0xC000

	device zxspectrum128
	org 0xC000,0
	db 0xA0
	org 0xC000,1
	db 0xA1
	ds 0x1000, 0xED
	org 0xC000,4
	incbin "noise.bin"
	org 0xC000,7
	db 0xA7
	org 0x8000,0
start128
	di
	ld bc,0x7FFD
	ld a,0x11
	out (c),a
	ld a,(0xC000)
	ld (0x9000),a
	ld a,0x17
	out (c),a
	ld a,(0xC000)
	ld (0x9001),a
	ld a,0x13
	out (c),a
	ld a,(0xC000)
	ld (0x9002),a
	halt
	org 0xC000,3
	db 0xA3
	savez80 "s128.z80"
	savez80 "t128.z80",start128,0x7F00
; Each bank as SAVEBIN writes it, to compare with the snapshot's pages.
	org 0xC000,0
	savebin "s128_0.bin",0xC000,0x4000
	org 0xC000,1
	savebin "s128_1.bin",0xC000,0x4000
	org 0xC000,2
	savebin "s128_2.bin",0xC000,0x4000
	org 0xC000,3
	savebin "s128_3.bin",0xC000,0x4000
	org 0xC000,4
	savebin "s128_4.bin",0xC000,0x4000
	org 0xC000,5
	savebin "s128_5.bin",0xC000,0x4000
	org 0xC000,6
	savebin "s128_6.bin",0xC000,0x4000
	org 0xC000,7
	savebin "s128_7.bin",0xC000,0x4000
	end start128
