; A 128K snapshot that prints through the ROM and returns to BASIC with an
; error report, as a program loaded from tape can; and the system area of
; a fresh 128K device, to compare with what the ROM leaves.
		device zxspectrum128
		org 0xC000,0		; page 0 at 0xC000, as 128 BASIC has it
		org 0x8000
start		ei
		ld a,2
		call 0x1601		; CHAN-OPEN: the upper screen
		ld a,'X'
		rst 0x10
		rst 8
		db 8			; report 9 STOP statement
		savesna "report.sna",start

		device zxspectrum128
		savebin "area.bin",0x5B00,0x300
