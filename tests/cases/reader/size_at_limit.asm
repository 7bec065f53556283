; A source file of 256 MiB is read (its first line ends the source).
	include "big.inc"
