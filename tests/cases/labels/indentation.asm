; Indentations of every width before the instruction field, in spaces,
; tabs and both, around a block of sixteen.
                nop
                 nop
               	nop
                    	   ld a,1
                                        ld b,2
	                 ld c,3
lbl                              ld d,4
                                
                  ; only a comment
                                 jp lbl
