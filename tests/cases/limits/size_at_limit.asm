; SIZE may pad a file to 16 MiB.
	size 16777216
	output "padded.bin"
	db 1
