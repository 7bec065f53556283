; FPOS may place the last byte of a 16 MiB file.
	output "sought.bin"
	fpos 16777215
	db 2
