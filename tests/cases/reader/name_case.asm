; File names are compared as the file system compares them: a name in other
; case names another file on Linux, and the same one on Windows
; (name_case.win.out).
	include "name_case_sub/Lower.INC"
