; An OUTPUT file that cannot be created is fatal; the raw file keeps what came before.
	db 1,2
	output "open_fail_out.bin"
	db 3
	output "no_such_dir/x.bin"
	db 4
