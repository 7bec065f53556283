; Blank lines and comment lines inside a definition record no member label.
	STRUCT s

x	byte 1
; a comment line

	ENDS
	STRUCT t
	; an indented comment
	byte 2
	ENDS
i1	s
i2	s
	dw s, t
