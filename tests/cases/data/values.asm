; Every data directive with its documented encoding; no messages.
	db "AB",'C',"D"
	dc "AB","CD"
	dc 'A'
	dc 'AB'
	dz "AB","CD"
	abyte 1 "A",0
	abyte 200 100
	abytez 0x80 "A"
	abytec 1 "AB",'A'
	dd 0x12345678
	d24 0x123456
	dw -1
	dw 1,
	ds 0
	ds 3,0x1FF
	.db 1
	DB 2
	.DEFB 3
	defm "x"
	dm 'y'
	byte 4
	word 0x1234
	defw 0x5678,0x9ABC
	dword 1
	defd -2
	DWORD 0x80000000
	block 2,7
	defs 1
	ds 2,
	DW 2 , 3
	d24 -1
	dw $
