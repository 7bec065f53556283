; An FPOS before the start of the file is fatal; the files written so far are kept.
	output "fpos_fail_out.bin"
	db 1,2,3
	fpos -5
	db 4
