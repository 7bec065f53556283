x equ y
y equ 1
 db x
 db 256
