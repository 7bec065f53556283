; Structures in the listing: the STRUCT line, each definition line (an empty
; one and a comment too) as skipped, the ENDS line; instances list their bytes
; like any statement: 5 in one run, 6 and more in rows below the line.
	org 0x8000
	struct rec
id	byte 1
pos	word 0x1234

	; the last member
tag	d24 0xABCDEF
	ends
	struct big
	dword 0x11223344
	block 36,0xEE
	ends
r1	rec
r2	rec 2
	struct five
	byte 0xF1
	dword 0xF5F4F3F2
	ends
f	five
b	big
