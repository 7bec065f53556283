; Include depth marks: one + per level, at most three. Messages come before their line; DISPLAY output is not.
	org 0x4000
	include "nested1.inc"
	db 9
	assert 0
	display "DISPLAY text is not listed"
