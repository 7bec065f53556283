; A structure's name at the start of the instruction field emits an instance
; without labels; '@' looks the name up outside the module; a macro of the
; same name is expanded instead.
	STRUCT pt
x	byte 1
y	byte 2
	ENDS
	pt
	pt 5
	MODULE m
	STRUCT pt
z	byte 3
	ENDS
	pt
	@pt
	ENDMODULE
	MACRO pt
	db 0xEE
	ENDM
	pt
