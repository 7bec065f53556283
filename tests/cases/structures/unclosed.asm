; A definition still open at the end of its file ends there with a message;
; its labels are defined all the same, and the including file goes on.
	INCLUDE "unclosed_body.inc"
	dw s, s.b
