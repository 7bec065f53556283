; IFUSED and IFNUSED test whether a label has been referenced; without a
; name they test the last label defined by a label field.
	jp used1
used1	nop
	IFUSED
	db 1
	ENDIF
unused1	nop
	IFNUSED
	db 2
	ENDIF
	IFUSED unused1
	db 3
	ELSE
	db 4
	ENDIF
	IFNUSED used1
	db 5
	ENDIF
	MODULE m
	call inner
inner	nop
	IFUSED inner
	db 6
	ENDIF
	ENDMODULE
