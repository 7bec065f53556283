; Comments after ';' end their statement whatever they hold, whichever line
; end follows them (cf.inc comes from the .gen).
	org 0
	include "cf.inc"
