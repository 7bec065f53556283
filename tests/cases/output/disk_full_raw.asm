; A raw file on a full disk is reported when its last bytes are flushed at the end.
	db 1,2,3
