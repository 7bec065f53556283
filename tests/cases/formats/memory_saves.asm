; SAVEBIN writes memory as it is. SAVEHOB adds the 17-byte Hobeta header
; and writes whole sectors: near the top of memory, where fewer bytes are
; left, the last sector is filled with zeros.
	device zxspectrum48
	org 0x8000
	db 1,2,3
	savebin "m.bin",0xC000
	savebin "t.bin",0xFF00,0x200
	savehob "p.$C","PROG.C",0x8000,0x100
	savehob "t.$C","TOP.C",0xFFF0,0x10
	savehob "b.$B","BAS.B",0x8000,3
	savehob "x.$C","DATA.Cxy",0x8000,3
	savehob "n.$C","NOTYPE",0x8000,3
	savehob "w.$C","ABCDEFGHI",0x8000,0x1FF
