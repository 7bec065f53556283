; An IFDEF-switched INCLUDE: the chosen file is assembled inside the branch,
; its own IF blocks read from it, and reading goes on after the ENDIF.
	DEFINE BANKED
	IFDEF BANKED
	INCLUDE "inc/banked.inc"
	ELSE
	INCLUDE "inc/flat.inc"
	ENDIF
	IFNDEF FLAT
	INCLUDE "inc/flat.inc"
	ENDIF
	db 0xFF
