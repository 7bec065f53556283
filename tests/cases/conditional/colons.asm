; The statement after a block read by an IF starts as the source says, when
; the block ends at a line end and when it ends before a colon.
	IF 1:db 1
	ENDIF
lab1:	db 2
	IF 1
	db 3
ENDIF:nop
	IF 0:db 4:ELSE:db 5:ENDIF:db 6
lab2	db 7
	dw lab1, lab2
