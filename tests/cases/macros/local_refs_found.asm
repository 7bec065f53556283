; A `.` reference in a macro that found its name in no scope finds it as soon
; as it is defined, already in the first pass: the IF below holds in every
; pass, so `seen` enters the label table before `last`. An inner expansion
; finds its caller's label.
	org 0x8000
	MACRO inner
	db .z-0x8000
	ENDM
	MACRO outer
	db .y-0x8000
.y	nop
	IF .y-0x8000 = 1
seen	nop
	ENDIF
	inner
.z	nop
	ENDM
	outer
last	nop
