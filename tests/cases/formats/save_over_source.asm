; A machine file must not overwrite a source of the run.
	device zxspectrum48
	savebin "save_over_source.asm",0x8000
