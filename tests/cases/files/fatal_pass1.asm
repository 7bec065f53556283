; A run that ends in pass 1 writes none of its output files: the raw, symbol
; and export files of an earlier run stay as they were, and no OUTPUT, save
; or label-list file appears; only the listing (opened before pass 1) and
; the breakpoint list (opened by BPLIST in pass 1) are there.
	device zxspectrum48
	labelslist "labels.txt"
	bplist "bp.txt"
	org 0x8000
	output "code.bin"
start:	db 1
	export start
	savebin "mem.bin",0x8000,1
	savesna "snap.sna",start
	ds -1
