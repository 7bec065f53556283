; +3DOS files of every type, read back by a checker written from the
; format's notes, with their data against SAVEBIN of the same memory.
	device zxspectrum48
	org 0x6000
	db "code", 0xED, 0
	org 0x4000
	ds 32, 0xAA
	org 0x9000
program	db 0, 10, 5, 0, 0xF2, "0", 0x0E, 0, 0, 0, 0, 0, 0x0D
	save3dos "screen.bin", 0x4000, 6912
	savebin "screen.mem", 0x4000, 6912
	save3dos "big.bin", 0x6000, 40000, 3, 0x7000
	savebin "big.mem", 0x6000, 40000
	save3dos "all.bin", 0, 0xFFFF
	savebin "all.mem", 0, 0xFFFF
	save3dos "prog.bin", program, 13, 0
	save3dos "auto.bin", program, 13, 0, 9999, 5
	save3dos "none.bin", program, 13, 0, 0xFFFF
	save3dos "nums.bin", 0x9100, 20, 1
	save3dos "text.bin", 0x9100, 20, 2, 'z'
	savebin "zero.mem", 0x9100, 20
