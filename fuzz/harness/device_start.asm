; Assembled before the input in the fuzz runs with a device: a 128K device
; and the files that are named in pass 1.
	device zxspectrum128
	labelslist "out.labels"
	bplist "out.bp"
	emptytrd "out.trd"
