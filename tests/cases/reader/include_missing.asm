; An include file that cannot be found is fatal.
 db 1
 include "nosuch.inc"
 db 2
