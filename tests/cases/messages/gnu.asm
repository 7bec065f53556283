; Messages in the gnu form: FILE:LINE:COLUMN: where the column is known,
; FILE:LINE: where it is not. One fault a line; the column is that of the
; text a message quotes, of the label, or of the operand.
 macro twice x
	ld a,x
 endm
	ld a,300
lab1: jp nowhere1
lab2:jr nowhere2
lab1 nop
  nop : ld b,nowhere3
  frob a,b
  nop junk
value equ missing+1
  define COUNT 999
  ld c,COUNT
  ld (ix+200),a ; out of range
  include "part.inc"
  twice 300
lab3:: ld a,nowhere5
  dup 1
  ld b,nowhere6
  edup
