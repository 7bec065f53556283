; A file longer than SIZE is reported and not padded; the size stays for every file.
	size 4
	size 8
	output "size_big1.bin"
	ds 6,0xEE
	output "size_big2.bin"
	db 1,2,3,4,5
	size
