; 255 sectors is the most a catalogue entry can count; the four bytes of a
; BASIC autostart count too.
	device zxspectrum48
	emptytrd "big.trd"
	savetrd "big.trd","MAX.C",0,0xFF00
	savetrd "big.trd","OVER.C",0,0xFF01
	savetrd "big.trd","AUTO.B",0,0xFEFD,1
	savetrd "big.trd","AUTO.B",0,0xFEFC,1
