; Each expansion has its own scope for `.` labels; an inner expansion finds
; its own labels first. An '@' before a name leaves the macro's scope.
	org 0x8000
	MACRO wait n
	ld b,n
.loop	djnz .loop
	ENDM
	MACRO outer
.x	db 1
	inner
	dw .x
	ENDM
	MACRO inner
	dw .x
.x	db 2
	dw .x
	ENDM
	MACRO glob
@shared	nop
	ENDM
	wait 3
	wait 4
	outer
	glob
	dw shared
