; A run that writes nothing: the map names the device and has no rows.
	device zxspectrum128
	org 0x8000
start	equ $
