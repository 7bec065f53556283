; Statements, a CR LF pair, a comment's two slashes and a label's colon cut
; by the boundaries of the reader's 64 KB blocks (big.inc comes from the .gen).
	org 0
	include "big.inc"
