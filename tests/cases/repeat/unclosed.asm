; A DUP block still recording at the end of the source is fatal at the end of
; the first pass, at the DUP's line: its body would swallow the rest.
	db 1
	DUP 2
	db 2
