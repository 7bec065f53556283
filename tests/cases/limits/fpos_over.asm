; A byte past 16 MiB (placed there by FPOS) is refused at the statement that
; emits it; the file is closed without growing.
	output "sought.bin"
	fpos 16777216
	db 2
	nop
