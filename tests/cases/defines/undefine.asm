; UNDEFINE removes a define, or else a label (in pass 1, by the name as
; written); UNDEFINE * removes every define and, in pass 1, every label.
	DEFINE D 1
lab	nop
	UNDEFINE D
	IFNDEF D
	db 1
	ENDIF
	UNDEFINE lab
	IF lab
	ENDIF
	UNDEFINE lab
	UNDEFINE
	UNDEFINE nothing
	UNDEFINE *
	IFNDEF _BRIMVEX
	db 2
	ENDIF
	IF lab
	ENDIF
