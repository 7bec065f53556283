; A DS of one byte more than 16 MiB ends the run in pass 1.
	ds 16777217
