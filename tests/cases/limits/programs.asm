; SHELLEXEC may start 1000 programs in a run; the 1001st ends it.
	dup 1000
	shellexec "true"
	edup
	shellexec "true"
