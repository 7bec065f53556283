; Messages of every pass reach the listing, each ahead of its line in pass 3.
	db 1,
	ds 2
	dw 0x12345
x equ y
y equ 1
