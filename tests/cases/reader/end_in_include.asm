 db 1
 include "eii_stop.inc"
 db 3
