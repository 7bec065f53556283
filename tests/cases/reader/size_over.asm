; A source file of one byte more than 256 MiB is refused at the INCLUDE,
; before any of it is assembled (its first line would end the source).
	include "big.inc"
