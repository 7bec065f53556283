 db 1
 end : db 2
 db 3
 db nosuch
