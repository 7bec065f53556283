; The memory map of a 128K program: the pages pass 3 wrote, in page order,
; with their bytes used and free; each range of written bytes at its Z80
; address with the first label at its start (defined in that page), and the
; bytes written again as overwritten ranges (joined where they overlap). A
; run of bytes across a page's end is a range in each page; under DISP the
; bytes are where they are stored.
	device zxspectrum128
	org 0xC000,3
bank3:	db 1,2,3,4
	org 0xC000,1
first:
bank1:	ds 0x100,0xAA
	org 0x8010
main:	ld a,1
	jr main
	org 0x8012
patch:	nop
	nop
	org 0x8013
	halt
	org 0x8100
table:	disp 0x4000
	db 0xDD
	ent
	org 0x7FFE
edge:	db 1,2,3,4
