; INCBIN, BINARY and INSERT place a file's bytes as if emitted: $ moves in
; every pass. An offset skips bytes, a length takes that many; a second
; comma right after the first skips the offset and leaves the rest.
	org 0x8000
	incbin "a.bin"
	db $&255
	binary "a.bin",2,3
	insert "a.bin",0,4
	incbin "a.bin",10
	incbin "a.bin",-5,-1
	db $&255
	incbin "a.bin",,3
	incbin "a.bin",2,
; Whole files longer than the output buffer, with a device across a page
; boundary: memory holds them in order.
	device zxspectrum48
	org 0x7FFE
	incbin "a.bin",0,4
	db {0x7FFE}&255, {0x7FFF}&255, {0x8000}&255, {0x8001}&255
	org 0x7000
	incbin "big.bin"
	db {0x7000}&255, {0x8000}&255, {0x9327}&255
