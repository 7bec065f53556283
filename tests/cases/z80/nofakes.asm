; without fake instructions only real forms assemble
 sla hl
 sla bc
 rl de
 sub hl,bc
 sub hl
 srl hl
 add hl,bc
