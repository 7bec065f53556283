; Which branch each member of the IF family assembles, nesting inside a
; skipped branch by depth, and the keyword spellings.
	DEFINE X 1
	DEFINE E endif
	IF 1
	db 1
	ELSE
	db 2
	ENDIF
	IF 0
	db 3
	ELSE
	db 4
	ENDIF
	IFN 0
	db 5
	ENDIF
	IF 0
	IFDEF X
	db 6
	ELSE
	db 7
	ENDIF
	IFNUSED nothing
	db 8
	ENDIF
	E
	EndIf
	db 9
	.endif
	IFDEF X
	db 10
	.ELSE
	db 11
	ENDIF
	IFNDEF X
	db 12
	ENDIF
	IFDEF Y
	db 13
	else
	db 14
	endif
