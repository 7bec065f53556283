; Without a device the save directives say so in pass 3 and write nothing;
; their operands are still read and checked.
	savesna "a.sna",0x8000
	savetap "a.tap"
	savebin "a.bin",0x8000
	savehob "a.$C","A.C",0x8000
	savetrd "a.trd","A.C",0x8000
	savebin "a.bin"
