; Found by fuzzing (AFL reported it as a hang): a macro that calls itself
; with an argument that grows by a reference to a `.` label at every level
; makes each reference at depth d look through d macro scopes with names of
; length d; at the depth limit this took 7 s. The message must come, and
; come fast.
	MACRO fill n
	IF n > 0
	db n
	fill n-.if1
	ENDIF
	ENDM
	fill 3
