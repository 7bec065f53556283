; A device that never ends is refused once it has given 16 MiB, instead of
; being read for ever.
	incbin "/dev/zero"
