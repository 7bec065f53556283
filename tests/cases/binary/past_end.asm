; Fewer bytes than the length asks for.
	incbin "a.bin",8,3
