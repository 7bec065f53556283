; A macro with a DUP and an IF inside, called from a module: the labels it
; makes get the module's prefix, its `.` labels the expansion's scope.
	org 0x8000
	MACRO sprite name, rows, mirror
name
	DUP rows
	IF mirror
	db 0x81
	ELSE
	db 0x18
	ENDIF
	EDUP
.end	dw .end
	ENDM
	MODULE gfx
	sprite ship, 2, 0
	sprite rock, 3, 1
	ENDMODULE
	dw gfx.ship, gfx.rock
