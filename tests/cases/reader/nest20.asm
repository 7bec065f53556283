; Twenty levels of INCLUDE below the command-line file are allowed.
 include "n1.inc"
 db 0
