; 0x1A ends a file; a last line without a line end is still assembled.
 include "eof_1a.inc"
 include "eof_noeol.inc"
 include "eof_1a_first.inc"
 db 9
