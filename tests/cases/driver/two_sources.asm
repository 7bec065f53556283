; The first of two sources; the second continues at the address reached here.
 org 0x8000
 db 1
