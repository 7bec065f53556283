; One line of 200 MiB without a line end, in a file small enough to be
; read: the statement is too long as soon as it passes 2046 characters.
	include "long.inc"
