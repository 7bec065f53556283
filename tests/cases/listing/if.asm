; IF blocks in the listing: the opening, ELSE and closing lines as plain
; lines, skipped lines with '~' (an empty one too), nested blocks assembled
; and skipped, and a skipped branch in an included file.
	org 0x8000
	if 1
	db 1
	if 0
	db 2

	else
	db 3
	endif
	include "if.inc"
	else
	db 4
	if 1
	db 5
	endif

	endif
	db 6
