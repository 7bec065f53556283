; Define names in plain lines: where one starts, and where its first
; character only continues a name, also across sixteen bytes; with the
; names' first characters new, few and too many.
	DEFINE QV 3
	db QV		; the line right after the DEFINE
	DEFINE _X 7
AB_X	equ 0x44
        ld hl,AB_X
        db 11,2,QV ; QV in a comment
	db 1_X
	db _X
	DEFINE RV 4
	DEFINE SV 5
	db RV, SV, QV
	UNDEFINE SV
	db RV
