; ALIGN pads up to the next multiple; a bad alignment or fill byte does nothing.
	org 0x8001
	align
	db 0xAA
	org 0x8000
	align 16
	db 0xBB
	org 0x80F0
	align 256,0xFF
	db 0xCC
	align 3
	align 4,256
	align 0
	align -1
	align 65536
	align 1
	align 2,-1
	align 8,0x55
	dw $
	align 4,
	dw $
