; Operand errors and blocks that do not close, each in the passes its level gives.
	IF
	db 1
	ELSE
	ENDIF
	IF 1
	ELSE
	ELSE
	ENDIF
	IF later
	db 2
	ENDIF
	IFN
	IFUSED
	ENDIF
	IFUSED 5
	IFDEF
	IFNDEF 9
later	equ 1
