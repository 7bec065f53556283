; A 48K snapshot with the machine stack of the initial memory intact: the
; ROM resumes and returns to the start address stored in that stack.
	device zxspectrum48
	org 0x8000
start	di
	halt
	savesna "stack.sna",start

; Code over the stack area: the start address goes to 0x4000 instead, where
; the snapshot's SP points, and the program runs from there.
	org 0xFF2D
	db 0x55
	org 0x9000
second	di
	ld a,(0xFF2D)
	ld (0xA000),a
	ld hl,0x1234
	ld (0xA001),hl
	halt
	savesna "screen.sna",second
