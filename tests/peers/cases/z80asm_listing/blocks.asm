; EQU values, IF and ELSE, INCBIN, DS with a fill, forward references, lines after END
	org 0x9000
FLAG:	equ 1
big:	equ 0x12345
neg:	equ -1
	if FLAG
	ld a,1
	else
	ld a,2
	endif
	if 0
	ld b,1
	else
	ld b,2
	endif
	incbin "blob.bin"
	ds 3,0
	ds 2,1
	ds 2,-1
	db 0xFF,0x7f
fwd:	jr later
	call later
later:	ret
	end
	nop ; after end
