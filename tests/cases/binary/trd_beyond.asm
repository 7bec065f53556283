; An offset past the end of the file in the image.
	inctrd "t.trd","PROG.C",8
