; The twenty-first level of INCLUDE is fatal.
 include "n1.inc"
 db 0
