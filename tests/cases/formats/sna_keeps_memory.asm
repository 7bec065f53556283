; A 48K snapshot puts its start address into the file's copy of memory (in
; the machine stack, or at 0x4000 when the stack is overwritten); the device
; memory stays as the program left it, so later saves of it are unchanged.
	device zxspectrum48
	org 0x8000
start	di
	halt
	savesna "stack.sna",start
	savebin "stack.bin",0xFF3D,2

	org 0xFF2D
	db 0x55
	org 0x8002
	savesna "screen.sna",start
	savebin "screen.bin",0x4000,2
