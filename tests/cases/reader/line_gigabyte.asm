; One line of 4 GiB without a line end: refused for its size at the
; INCLUDE, without reading it.
	include "huge.inc"
