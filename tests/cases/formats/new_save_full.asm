; A machine file that cannot be written whole is reported with its name,
; and the run fails.
	device zxspectrum128
	org 0x8000
	db 1
	savez80 "/dev/full",0x8000
	savetzx "/dev/full",0x8000
	save3dos "/dev/full",0x8000,0x100
