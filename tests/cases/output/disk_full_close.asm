; A few bytes that the disk cannot take are reported when they are flushed,
; here by the OUTPUT that closes the file; the raw file keeps them, and the
; failed file gets no SIZE padding on the way out.
	size 16
	output "/dev/full"
	db 1,2,3
	output "after_full.bin"
	db 4
