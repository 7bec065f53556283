; A machine file that cannot be created ends the run.
	device zxspectrum48
	savez80 "no/such/folder/a.z80",0x8000
	savetzx "a.tzx",0x8000
