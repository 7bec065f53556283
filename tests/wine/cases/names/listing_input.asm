; The file the run is writing is known by its identity, whatever the name
; that reaches it: the listing, named again in other case and through ".\",
; cannot be read as a source.
	include ".\Own.LST"
