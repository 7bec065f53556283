; A define is replaced where a name starts, also after a digit that no
; letter comes before, never inside a name, in whichever column it stands.
	DEFINE _X 7
lab1_X	equ 5
lab22_X	equ 6
l2_X	equ 9
	db 1_X		; _X after a digit alone
	db lab1_X	; a label
	dw 1000+lab22_X ; _X
    dw 100+200+2_X
    dw lab1_X+l2_X
