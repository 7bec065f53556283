; Included back: each file whole, then with an offset and a length.
	inctrd "d.trd","PROG.C"
	inctrd "d.trd","DATA.C"
	inctrd "d.trd","PROG.C",2
	inctrd "d.trd","BAS.B",0,0x24
	inchob "p.$C"
	inchob "p.$C",0x1000,0x10
