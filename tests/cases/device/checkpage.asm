; An address in no slot cannot be stored to; the run ends.
	device zxspectrum48
	org 0x12345
