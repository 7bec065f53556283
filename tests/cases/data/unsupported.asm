; Directives whose handlers are not written yet are refused loudly, in pass 3, with their name.
; (Move a line out of here when its directive gets built.)
	display 1
	.DEVICE zxspectrum48
	shellexec "x" : db 1
