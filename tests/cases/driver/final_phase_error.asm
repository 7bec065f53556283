; The symbol file cannot be created: the message, raised after pass 3, has no
; file name or line, and the run ends without a summary.
main nop
