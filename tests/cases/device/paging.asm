; 128K paging: PAGE and ORG's page operand map into the current slot, which
; SLOT chooses; $$ is the page that holds the current address.
	device zxspectrum128
	org 0xC000
	db $$
	page 0
	org 0xC000
	db $$, 0xA0
	org 0xC000,3
	db $$, 0xA3
	org 0xC000,8
	db $$
	page 0
	org 0xC010
	db {0xC000}&255, {0xC001}&255
	slot 1
	page 3
	org 0x4000
	db $$, {0x4001}&255
	org 0xC020
	db $$
	slot 3
	db {0xC011}&255
	slot 4
	page 8
	page -1
	page
	savebin "p0.bin",0xC000,0x22
