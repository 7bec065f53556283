; with --reversepop POP takes its list from the last register to the first
 pop bc,de,ix
 pop af
 push bc,de,ix
 pop ix,ix,ix,ix,ix,ix,ix,ix,ix,ix,ix,ix,ix,bc,iy,de
 pop bc,a
 POP hl,de
