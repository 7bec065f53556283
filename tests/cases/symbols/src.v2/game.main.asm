second	db 2
	export second
	export first
