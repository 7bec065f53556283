; Without a device LABELSLIST and BPLIST are errors of passes 2 and 3 and name no file (a quoted
; name is still read whole); without a breakpoint list SETBP does nothing and leaves its operands.
	org 0x8000
	labelslist "labels.txt"
	bplist "bp.txt"
	setbp
	setbp 0x9000,w
	nop
	bplist "bp,2.txt"
