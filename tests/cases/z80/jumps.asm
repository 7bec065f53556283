; JR and DJNZ: offsets, range messages and the passes that show them
 org 0x8000
 djnz $
 djnz $+129
 djnz $+130
 jr $-127
 jr $+129,$-126
 jr $,$
 jr nz,$,z,$,nc,$,c,$
 jr m,$
 jr c
 djnz later
1 jr 1b
 jr 1f
1 djnz 1B
later nop
 jr po,nowhere
