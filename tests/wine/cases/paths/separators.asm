; Both separators name folders in INCLUDE, INCBIN and on the command line
; (-I, --raw); a file included from a folder names its neighbours from that
; folder, whichever separator led there; messages name files as written.
	include "seps_sub\first.inc"
	include "seps_sub/second.inc"
	incbin "seps_sub\data.bin"
	incbin "seps_sub/deeper\data.bin"
	include <lib.inc>
