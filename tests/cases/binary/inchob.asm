; INCHOB takes the data after the 17-byte header: the length the header
; gives, or the length asked for; an offset counts from the data.
	inchob "p.$C"
	inchob "p.$C",1,2
	inchob "p.$C",3
	inchob "p.$C",1,
