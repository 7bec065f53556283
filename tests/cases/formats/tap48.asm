; 48K tapes byte for byte: the BASIC loader, loader 102 with its patch area,
; and the main block from its first to its last byte written: the zero the
; program wrote at its end is there, the zeros it never wrote are not.
	device zxspectrum48
	org 0x8000
	db 0,0,0
	org 0x8000
	db 1,2,3,0
	savetap "code.tap",0x8000
; A fresh device: nothing above 0x5E00, so a main block of no bytes.
	device zxspectrum48
	savetap "empty.tap",0x1234
; Changed system variables are not on the tape, which is said.
	org 0x5C00
	db 0
	savetap "sysvars.tap",0x1234
