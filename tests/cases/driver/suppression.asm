 db 1, : db nosuch1
 db nosuch2
 end 0x10000 : end 0x10001
 include "supp_other.inc" : end 0x10002
 db 300
