; INCTRD finds a file by its name as the catalogue holds it: the name padded
; to eight characters, then the type. An offset of 1 is the first byte.
	inctrd "t.trd","A.C"
	inctrd "t.trd","A"
	inctrd "t.trd","PROG.C",2
	inctrd "t.trd","PROG.C",1,2
	inctrd "t.trd","PROG.C",0,3
	inctrd "t.trd","XA"
	inctrd "t.trd","PROG.C",7
	inctrd "t.trd","NONE.C"
	inctrd "t.trd",,"A.C"
	inctrd "t.trd","A.C",(
	inctrd "short.trd","A.C"
