; The breakpoint list: SETBP writes in pass 2 once BPLIST has named the file
; in pass 1, so a SETBP above the BPLIST line writes too. The mode is the
; character right after the comma; the address keeps its low 16 bits.
	device zxspectrum128
	setbp 0x7000,x
	bplist "bp.txt"
	org 0x8000
	setbp
	setbp 0x9000,w
	setbp 0x9000, w
	setbp 0x9000,X
	setbp 0x12345
	setbp 0x9000,q
	setbp ,w
	nop
	setbp
