; Each message shows in the pass its level names.
	db 19b
	db 1+)
	db 7/0, 1
	db #F00000000, 300
	db (1
	dd 'ABCDE', 2
