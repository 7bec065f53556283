; A listing, symbol or raw file that names the source in other case would
; overwrite it.
 db 1
