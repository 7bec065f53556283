; PUSH and POP: register lists of at most 29 bytes
 push bc,de,hl
 push af,ix
 pop iy,af,de,bc,hl,ix
 push bc,de,hl,af,bc,de,hl,af,bc,de,hl,af,bc,de,hl,af,bc,de,hl,af,bc,de,hl,af,bc,de,hl,af,bc,de
 push ix,ix,ix,ix,ix,ix,ix,ix,ix,ix,ix,ix,ix,bc,ix,de
 pop ix,ix,ix,ix,ix,ix,ix,ix,ix,ix,ix,ix,ix,bc,iy
 push
 push a
 push bc,a
 pop af'
