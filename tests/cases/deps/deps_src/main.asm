 output "subfolder.code"
 include "part.inc"
 incbin "data.bin"
