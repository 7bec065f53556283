; Block comments across lines: the lines inside are listed as skipped, also an
; empty one; a comment opened at the end of a statement begins after it, so
; what the statement generates (.N repeats, an included file, a macro body)
; is assembled. A block reader reads the lines after it inside the comment.
	macro two
	db 0x22
	endm
	org 0x8000
	.2 db 0x11 /* open
	db 0xEE

	still /* nested */ inside
	*/ db 0x33
	include "comments.inc" /* open
	db 0xEE
	*/
	two /* open
	db 0xEE
	*/ two
	if 1 /* the branch lines are inside too
	db 0xEE
	*/ db 0x44
	endif
