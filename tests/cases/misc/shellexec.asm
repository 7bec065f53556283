; SHELLEXEC runs in pass 3 only. With parameters they are the program's arguments, split at
; blanks; without, the first word is the program. No shell reads the text.
	shellexec "echo", "two  words"
	shellexec "printf", "[%s]\n a;b $HOME *"
	shellexec "/bin/echo one  two"
	shellexec "touch", "made.txt"
	shellexec "true"
	shellexec "brimvex-no-such-program", "-x"
	shellexec "brimvex-no-such-program"
	shellexec "/"
	db 1
