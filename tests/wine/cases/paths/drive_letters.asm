; Absolute names with a drive letter ("Z:\dir\x"), and rooted ones without
; ("\dir\x"), in INCLUDE and INCBIN and on the command line (the source and
; -I); a file named so includes its neighbours from its own folder. The
; generator writes the names, which hold the scratch directory.
	include "drive_letters.inc"
	include <lib_only.inc>
