; Text files are written with the system's line ends (CR LF), binary files
; byte for byte: the raw file and an OUTPUT file keep their LF and CR bytes.
start:	output "bytes.bin"
	db "a",10,"b",13,10,"c",13
	export start
