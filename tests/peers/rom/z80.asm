; A .z80 snapshot starts the program with the stack of a machine-code
; routine that BASIC called (on the 48K, without a stack operand): its RET
; goes back to BASIC, as from the SNA file, where the Sinclair ROM reports
; "0 OK". With a stack of its own the program runs on it.
	device zxspectrum48
	org 0x8000
start	ld bc,42
	ret
	savez80 "ret.z80",start
	savesna "ret.sna",start
	org 0x9000
own	ld (0x9100),sp
	ld a,2
	out (0xFE),a
	halt
	jr $-1
	savez80 "own.z80",own,0x7000
