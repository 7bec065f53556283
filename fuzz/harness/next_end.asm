; Assembled after the input in the fuzz runs on the Next: a NEX file with a
; loading screen, and the files the Next cannot have.
	savenex "out.nex",0x8000,0xFFFE,40,1,0x4000
	savebin "out.bin",0xC000,0x4000
	savesna "out.sna",0x8000
	savetap "out.tap",0x8000
