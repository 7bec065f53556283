; SHELLEXEC on Windows: the parameters reach the program's C library as the
; words split at blanks, backslashes, '%', '^' and the rest as written (no
; shell reads the command line); without parameters the first word is the
; program. A program named with parameters is taken whole, blanks and either
; separator included. The system searches the program (show_args.exe, on
; the PATH of the test run) and adds ".exe".
	shellexec "show_args", "one  two	three"
	shellexec "show_args", "a\b c\\ \\server\x %PATH% ^& | $HOME;*"
	shellexec "show_args x  y\"
	shellexec "my tools\show_args.exe", "p q"
	shellexec "my tools/show_args", "r"
	shellexec "cmd /c echo from cmd"
	shellexec "brimvex-no-such-program", "-x"
	shellexec "my tools"
