; DISP assembles for another address while the bytes stay in sequence.
	org 0x8000
	db 1
	disp 0x4000
inside
	db 2,3,4
	ds 2,0x33
	dw $
	dw inside
	ent
	dw $
	ent
	phase 0x100
	db 9
	textarea 0x200
	dw $
	unphase
	dw $
	dephase
	disp
	endt
	disp 0x6000
	dw $
