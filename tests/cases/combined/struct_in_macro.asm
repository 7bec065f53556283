; Structure instances inside a macro take their label and initial values
; from its arguments and its `.` scope; a STRUCT inside a macro body reads
; its members from the body.
	org 0x9000
	STRUCT obj
x	byte
y	byte
spr	word
	ENDS
	MACRO spawn lbl, px, py
lbl	obj px, py, lbl
.here	obj {1, 2, .here}
	ENDM
	spawn hero, 10, 20
	spawn foe, 30, 40
	dw hero.spr, foe.y
	MACRO deftype tname
	STRUCT tname
a	byte 0xA1
	ENDS
	ENDM
	deftype t1
	t1
	dw t1
