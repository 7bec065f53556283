; A raw file that cannot be created is an error, not the end: OUTPUT files are still written.
	db 1
	output "raw_fail_out.bin"
	db 2
