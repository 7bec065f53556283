 include "ic_part.inc" : db nosuch : db 3
 db 4
