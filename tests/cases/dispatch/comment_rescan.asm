; A block comment opened after a replaced name does not swallow the
; statement it is opened in.
 ld a,_BRIMVEX /* open
 close */ nop
 ld b,_BRIMVEX
 nop /* a */ : ld c,_RELEASE /* b
 */ halt
