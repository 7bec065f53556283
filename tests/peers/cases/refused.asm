; Refused operands: no file is created, and none that exists is changed.
	device zxspectrum48
	savebin "new.bin",0x10000
	savebin "old.bin",-1
	savebin "old.bin",0x8000,(
	savehob "new.$C","N.C",0x3FFF
	savehob "old.$C","N.C",0x10000
	savehob "new2.$C","N.C",0x8000,(
	savetrd "old.trd","N.C",0x10000
	savetrd "old.trd","N.C",0x8000,,
	savesna "new.sna",)
	savetap "new.tap",,
