; A source that never ends (a pipe that keeps giving comment lines) is
; refused once it has given more than 256 MiB, at the INCLUDE.
	include "endless.inc"
