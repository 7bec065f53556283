; Adds one small file to x.trd, however that image was prepared.
	device zxspectrum48
	org 0x8000
	db 1,2,3
	savetrd "x.trd","NEW.C",0x8000,3
