; A file that is not there.
	incbin "nope.bin"
