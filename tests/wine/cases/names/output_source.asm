; OUTPUT and the save directives refuse a source named in other case or
; with the other separator.
	device zxspectrum48
	savebin ".\Output_Source.ASM",0x8000,1
