; Files in the listing by source line: "# File" for each source of the
; command line, "# End of file" with the name as the INCLUDE wrote it (found
; through -I or written in <>), also for a file included by a macro. END in
; an included file ends the assembly: the rest of that file, of the file
; that included it and of the next source is copied without an address.
	org 0x8000
	include <lib/one.inc>
	include "two.inc"
	macro lib
	include "one.inc"
	endm
	lib
	include "ends.inc"
	nop
after:	ret
