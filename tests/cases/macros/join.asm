; A formal name joined to other text with underscores is replaced part by
; part; a joined name that would not fit 63 characters is left as written.
	MACRO item name,n
name_n	db n
_n	db n
	dw name_n, _n
	ENDM
	item spr, 1
	item obj, 2
	dw spr_1, obj_2, _1, _2
	item aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa, 3
	item aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa, 4
