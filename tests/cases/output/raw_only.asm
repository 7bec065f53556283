; Without OUTPUT the bytes still waiting in the output buffer at the end reach the raw file.
	db 1,2,3
	ds 2,0xEE
	dw 0x1234
