; With a device the address space ends at 0xFFFF: the byte there is stored,
; the next one ends the run, already in pass 1.
	device zxspectrum48
	org 0xFFFF
	nop
	nop
