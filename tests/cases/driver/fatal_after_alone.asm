 db 1, : ds -n
n equ 1
