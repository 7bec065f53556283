; END inside an assembled branch ends the pass at once: nothing after it is
; assembled, and the IF reports that its block did not close.
	db 1
	IF 1
	db 2
	END
	db 3
	ENDIF
	db 4
