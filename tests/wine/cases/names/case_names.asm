; Names are compared as the file system compares them: without regard to
; case, in folders and in file names alike.
	include "CASE_SUB\Upper.INC"
	incbin "Case_Sub/DATA.Bin"
