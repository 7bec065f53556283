; listing through the one-dash option form
 org 0x8000
start:
 db 1,2
 nop
 dw start
 ds 3,0xff
 db "hello"
 db 1,2,3,4,5,6,7
 jr start
