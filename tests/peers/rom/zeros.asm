; Zeros the program wrote over memory the machine holds when the tape loads:
; the last user-defined graphic, at 0xFFF8 (on the 48K in the main block, on
; the 128K in page 0, at 0xC000 while the tape loads). The program says
; whether the eight bytes there are zero.
CHAN_OPEN	equ 0x1601
		macro program name, slot3
start		ei
		ld a,2
		call CHAN_OPEN
		ld hl,0xFFF8
		ld b,8
		xor a
.test		or (hl)
		inc hl
		djnz .test
		ld hl,kept
		jr z,.print
		ld hl,lost
.print		ld a,(hl)
		cp 0xFF
		jr z,.done
		rst 0x10
		inc hl
		jr .print
.done		halt
		jr .done
kept		db "zeros kept",0xFF
lost		db "zeros lost",0xFF
		org 0xFFF8,slot3
		db 0,0,0,0,0,0,0,0
		savetap name,start
		endm

		device zxspectrum48
		org 0xFE00			; a short main block, up to 0xFFFF
		module z48
		program "zeros48.tap",3
		endmodule

		device zxspectrum128
		org 0x8000
		module z128
		program "zeros128.tap",0
		endmodule
