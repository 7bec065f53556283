; Directives whose handlers are not written yet are refused loudly, in pass 3, with their name.
; (Move a line out of here when its directive gets built.)
; (DEVICE, DISPLAY and SHELLEXEC are built: tests/cases/device, tests/cases/misc)
	db 1
	dup 2
	db 2
	edup
