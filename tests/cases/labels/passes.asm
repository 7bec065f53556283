a equ 1
a equ 2
b = 1
b = 2
  db a, b, c
c
  db missing
  dw $
