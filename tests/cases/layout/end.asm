; END stops the source; an address above 0xFFFF is refused and the source goes on.
	db 1
	end 0x10000
	db 2
	END
	db 3
