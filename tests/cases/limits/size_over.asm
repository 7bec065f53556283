; A SIZE of one byte more than 16 MiB ends the run in pass 1, and so does
; one that would pad to over a gigabyte (44294967295 is 1345294335 in 32
; bits); no file is written.
	output "padded.bin"
	size 16777217
	size 44294967295
