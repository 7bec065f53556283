; MAP sets a counter for record layouts; ENDMAP brings back the one before.
	map 10
f1 # 2
f2 # 1
	map 0x100
f3 # 1
	endmap
f4 # 1
	endmap
f5 # 1
	endmap
	dw f1,f2,f3,f4,f5
	map fwd
f6 # 1
	endmap
	map
	endmap
	dw f6
fwd equ 0x40
