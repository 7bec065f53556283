; DS may fill 16 MiB, and an output file (here OUTPUT and --raw) may hold
; as much.
	output "block.bin"
	ds 16777216,7
