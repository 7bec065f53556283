; A TR-DOS image with three files, and a Hobeta file; readback.asm takes
; them in again.
	device zxspectrum48
	org 0x8000
	incbin "data.bin"
	emptytrd "d.trd"
	savetrd "d.trd","PROG.C",0x8000,0x1234
	savetrd "d.trd","BAS.B",0x8000,0x20,10
	savetrd "d.trd","DATA.Cxy",0x9000,0x100
	savehob "p.$C","PROG.C",0x8000,0x1234
