x equ y
 db 300
 db alpha
y equ 5
 db x
