; An offset past the end of the file.
	incbin "a.bin",11
