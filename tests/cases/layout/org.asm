; ORG moves the address only; without a device a page operand is left on the line.
	org 0x8000
	dw $
	org
	dw $
	org 0x100,3
	dw $
	ORG 0x12345
	dw $
	.org 0x10
	dw $
