; Assembled after the input in the fuzz runs with a device: every machine
; file, from whatever the input left in memory.
	setbp 0x8000
	savesna "out.sna",0x8000
	savetap "out.tap",0x8000
	savez80 "out.z80",0x8000
	savetzx "out.tzx",0x8000
	save3dos "out.3d",0x8000,0x100
	savetrd "out.trd","code.C",0x8000,0x100
	savehob "out.$C","code.C",0x8000,0x100
	savebin "out.bin",0x8000,0x100
