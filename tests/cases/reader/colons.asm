lbl: db 1
 db 2 : db 3
 db ":" : db 4
 db 5 ; : db 6
lbl2:db 8
 db 9 :: db 10
 dw lbl,lbl2
 ex af,af' : db 7
