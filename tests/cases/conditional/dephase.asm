; DEPHASE (like UNPHASE and ENDT) ends an assembled branch without being
; executed: the DISP block stays open until the ENT.
	org 0x8000
	disp 0x100
	IF 1
	db 1
	DEPHASE
	dw $
	ENDIF
	ent
	dw $
