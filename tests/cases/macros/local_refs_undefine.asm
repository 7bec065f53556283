; UNDEFINE * empties the label table in the first pass: a `.` reference in a
; macro after it puts its scoped name back where it stands in the table's
; order, before a label defined later, as the first reference did.
	org 0x8000
	MACRO again
	db .q-0x8000
	UNDEFINE *
	db .q-0x8000
first	nop
.q	nop
	ENDM
	again
