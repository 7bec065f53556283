; --version prints the banner line alone, also with --nologo, and assembles
; nothing; it ends with status 0.
 output "version.bin"
 ld a,300
