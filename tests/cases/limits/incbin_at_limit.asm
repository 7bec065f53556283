; INCBIN may bring in 16 MiB; a file or device that holds more is refused
; in pass 1, with or without a length, instead of being read without end.
	incbin "big.bin"
	incbin "big.bin",1
	incbin "over.bin",0,16777216
	org 0
	incbin "/dev/zero",0,16777216
	incbin "/dev/zero"
