; OUTPUT naming the source itself must not destroy it
 output overwrite_source.asm
 db 1
