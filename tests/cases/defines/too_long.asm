; A statement that substitution makes longer than 2047 characters is fatal.
; The defines are stored unexpanded (each names one not made yet), so the
; text doubles at every rescan.
	DEFINE B6 B5+B5
	DEFINE B5 B4+B4
	DEFINE B4 B3+B3
	DEFINE B3 B2+B2
	DEFINE B2 B1+B1
	DEFINE B1 B0+B0
	DEFINE B0 1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1
	dw B5
	dw B6
