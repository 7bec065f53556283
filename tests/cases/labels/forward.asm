x equ y
y equ 5
z = x + 1
f1 # 2
f2 field 3
   db x, y, z, f1, f2
