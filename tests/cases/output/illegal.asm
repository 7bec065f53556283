; An operand combination that does not exist emits nothing and is reported once, in pass 3.
	ex de,bc
	ld a,sp : dw $
	dw $
