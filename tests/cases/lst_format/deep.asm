; The deepest nesting of files with the listing by source line: twenty
; included files, each read a second time for the listing while the
; reader has it open, with an OUTPUT file, an INCBIN and a SAVEBIN open at
; the deepest level. deep.gen writes the files and the expected listing.
	device zxspectrum48
	org 0x8000
	output "deep.code"
	include "d1.inc"
