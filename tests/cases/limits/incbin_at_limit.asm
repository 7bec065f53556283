; A pass may read 16 MiB of binary files in all: the two halves pass, the
; byte after them is refused.
	incbin "half.bin"
	incbin "half.bin"
	incbin "one.bin"
