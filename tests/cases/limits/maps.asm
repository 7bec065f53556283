; 1000 MAPs may be open at once; one more ends the run.
	dup 1000
	map 0
	edup
	dup 1000
	endmap
	edup
	dup 1001
	map 0
	edup
