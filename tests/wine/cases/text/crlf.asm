; A source with CR LF line ends (the generator writes them): each line ends
; before its CR, in code, strings, comments and macro bodies, and messages
; and the listing count lines as an editor shows them.
	org 0x8000
start:	db "ab"		; a comment
	db 'c'
	macro twice x
	db x,x
	endm
	twice 5
	dw start
	db nosuch
	ld a,(ix+1)
