; The rest of an INCLUDE statement is checked once the included file is
; done, and nothing left of that file's last statement is taken for it.
 include "ir_tail.inc"
 include "ir_tail.inc" xyz
 db 3
