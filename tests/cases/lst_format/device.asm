; Device pages in the listing by source line: an address is the Z80 address
; (four digits, the page is not shown); DEVICE, PAGE, SLOT and ORG with a
; page are listed like any directive, and DISP shows the displaced address.
	device zxspectrum128
	org 0xC000,1
bank1:	db 1,2
	page 3
	org 0xC000
bank3:	db 3
	slot 2
	page 4
	org 0x8000
	db 4
	disp 0x4000
shown:	ld hl,shown
	ent
	db 5
