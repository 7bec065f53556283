; The raw file holds every byte in emission order; bytes before the first OUTPUT go only there.
	db 0xF0,0xF1
	output "two_a.bin"
	db 1,2
	output "two_b.bin"
	db 3
	dw 0x0504
