; A file that the run is writing cannot be read as a source: an INCLUDE of
; the listing would read the run's own messages, each of them giving a new
; one, without end.
x	equ y
y	equ 1
	include "own.lst"
