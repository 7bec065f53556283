 db 1 /* one
 db 2
 still */ db 3
 db 4 /* a /* nested */ still */ , 5
 /* open
 db ";*/" ; string inside a comment does not close it
 */ db 6
 db "/*", 7 // rest
