; Assembled before the input in the fuzz runs on the Next: its device, with
; a page above the 128K machine's mapped in.
	device zxspectrumnext
	mmu 6-7, 80
