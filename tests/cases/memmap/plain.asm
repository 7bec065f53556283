; The memory map without a device: the 64 KiB address space as one page
; ("-"); bytes past 0xFFFF land at 0x0000 on; a byte written three times is
; one overwritten range; INCBIN and DS bytes are written bytes; the label of
; a range is the first one defined at its start.
	org 0xFFFE
wrap:	db 1,2,3,4
	org 0x0001
low:	db 5
	org 0x0001
	db 6
	org 0x6000
bin:
	incbin "blob.inc"
	ds 4,7
	org 0x6003
	db 8
