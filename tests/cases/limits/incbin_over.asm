; A length of one byte more than 16 MiB is refused before anything is read.
	incbin "over.bin",0,16777217
