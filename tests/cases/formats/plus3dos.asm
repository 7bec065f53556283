; SAVE3DOS: memory behind the 128-byte header that +3 BASIC reads. CODE
; (the default) keeps its load address; a program its autostart line and
; the start of its variables; an array its name.
	device zxspectrum48
	org 0x8000
code	dup 1000
	db ($ - code) & 0xFF
	edup
	save3dos "code.bin", code, 1000
	save3dos "screen.bin", code, 16, 3, 0x4000

	org 0x9000
; 10 BORDER 2: PAUSE 0, then the variable a = 1
program	db 0, 10, 18, 0, 0xE7, "2", 0x0E, 0, 0, 2, 0, 0, ":", 0xF2, "0", 0x0E, 0, 0, 0, 0, 0, 0x0D
variables
	db 'a', 0, 0, 1, 0, 0
program_end
	save3dos "auto.bin", program, program_end - program, 0, 10, variables - program
	save3dos "plain.bin", program, variables - program, 0
	save3dos "nums.bin", 0x9100, 5, 1, 'b'
	save3dos "text.bin", 0x9100, 3, 2, 'C'
	save3dos "empty.bin", 0xFFFF, 0
	save3dos "top.bin", 0xFFFF, 1
