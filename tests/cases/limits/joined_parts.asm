; A name joined from 64 parts in a macro is split (and is then too long to
; join, which is reported in pass 3); 65 parts end the run.
	MACRO m64 a
	dw a_a_a_a_a_a_a_a_a_a_a_a_a_a_a_a_a_a_a_a_a_a_a_a_a_a_a_a_a_a_a_a_
	ENDM
	MACRO m65 a
	dw a_a_a_a_a_a_a_a_a_a_a_a_a_a_a_a_a_a_a_a_a_a_a_a_a_a_a_a_a_a_a_a_a
	ENDM
	m64 1
	m65 1
