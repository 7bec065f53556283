; Larger models are written in the 128K form with pages 0 to 7; a page of 8
; or above in slot 3 has no paging byte that names it, so no file is made.
	device zxspectrum1024
	org 0xC000,9
	db 9
	savesna "p9.sna",0x8000
	org 0xC000,3
	db 3
	savesna "p3.sna",0x8000
