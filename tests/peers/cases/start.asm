; Without a start operand SAVESNA and SAVETAP take END's address, also when
; they stand before END; an operand wins over END.
	device zxspectrum128
	org 0x8000
	savesna "end.sna"
	savetap "end.tap"
	savesna "own.sna",0x9000
	savetap "own.tap",0x9000
start	halt
	end 0x8000
