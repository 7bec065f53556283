 .3 nop
 .(2+1) db 7
 .0 nop
 123
 foo a,b
