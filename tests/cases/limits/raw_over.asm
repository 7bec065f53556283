; The raw file stops at 16 MiB too: the DB after a full DS is refused.
	ds 16777216
	db 1
