; A program that SHELLEXEC starts gets the standard streams and no other
; handle: not the listing, the OUTPUT file or the source being read, which it
; could otherwise keep open past the assembler's end.
	output "o.bin"
	db 1
	shellexec "show_args --handles"
