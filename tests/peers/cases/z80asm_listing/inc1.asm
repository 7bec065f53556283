; included file
incl:	ld a,1
	ret
