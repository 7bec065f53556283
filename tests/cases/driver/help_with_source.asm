; --help with a source and other options: the usage text, status 0, and
; nothing assembled (the error below is never reported, no file written).
 output "help_with_source.bin"
 db 1
 ld a,300
