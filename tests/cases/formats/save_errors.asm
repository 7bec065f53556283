; The operands of the save directives, refused one by one; nothing is written.
	device zxspectrum48
	savesna "a.sna"
	savesna "a.sna",
	savesna "a.sna",,1
	savesna "a.sna",)
	savetap "a.tap",,
	savetap "a.tap",)
	savebin "a.bin"
	savebin "a.bin",,0x8000
	savebin "a.bin",)
	savebin "a.bin",0x10000
	savebin "a.bin",-1
	savebin "a.bin",0x8000,)
	savehob "a.$C"
	savehob "a.$C",,"A.C"
	savehob "a.$C",""
	savehob "a.$C","A.C"
	savehob "a.$C","A.C",0x3FFF
	savehob "a.$C","A.C",0x10000
	savehob "a.$C","A.C",-1
	savehob "a.$C","A.C",0x8000,)
	savetrd "a.trd"
	savetrd "a.trd","A.C"
	savetrd "a.trd","A.C",0x10000
	savetrd "a.trd","A.C",0x8000,,3
	savetrd "a.trd","A.C",0x8000,1,)
	emptytrd
