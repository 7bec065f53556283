; Absolute names with a drive letter ("Z:\dir\x"), rooted ones without one
; ("\dir\x") and drive-relative ones ("Z:dir\x", from the drive's current
; directory), in INCLUDE and INCBIN and on the command line (the source and
; -I); a file named so includes its neighbours from its own folder. The
; generator writes the names, which hold the scratch directory.
	include "drive_letters.inc"
	include <lib_only.inc>
