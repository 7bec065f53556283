; LABELSLIST and BPLIST without a file name: the message comes once, in pass
; 1, the only pass that reads the name; no file is written.
	device zxspectrum128
	labelslist
	bplist
	labelslist ""
	bplist ""
lbl	nop
