; The label list: 128K pages 5 and 2 for 0x4000-0xBFFF whatever is mapped,
; from 0xC000 up the page mapped there when the label was defined (in the
; last pass), below 0x4000 nothing. Pages from 10 up are two hex digits.
	device zxspectrum128
	labelslist "labels,128.txt"
low	equ 0x1000
	org 0x6000
screen	nop
	org 0x8000
main	nop
	org 0xC010
data	db 0
	page 1
	org 0xC000
bank1	nop
vector	equ 0xC100
	page late
	org 0xC000
paged	nop
late	equ 3
	page 7
	slot 2
	page 4
	org 0x8000
mid	nop
big	equ 0x12345
neg	equ -1
	device zxspectrum1024
	page 42
	org 0xC000
far	nop
