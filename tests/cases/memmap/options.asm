; --memmap without a value is reported and an empty value writes no map; a
; map named like a source of the run is refused after pass 3, the other
; files written.
	org 0x8000
	nop
