; Macros in the listing by source line: the definition lists its lines
; without bytes; each call lists its line, then every statement of the body
; as a line of its own (with its bytes, as the body has it, blank ones left
; out), then "# End of macro NAME". A call inside an expansion nests; a
; statement after a call on the same line gets a line without text.
	org 0x8000
	macro pair a,b
.first	db a

	if a > b
	db a-b
	else
	db b-a
	endif
	endm
	macro twice v
	pair v,1
	pair 1,v
	endm
start:	pair 3,1
	twice 5 : nop
	pair 2,4
	ret
