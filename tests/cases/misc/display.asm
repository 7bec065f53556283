; DISPLAY: formats, strings, concatenation, its messages, and printing in pass 3 only.
	org 0x8000
start	display 10
	display /D,-1
	display /A,255
	display /A,1,2
	display 0x12345
	display /h,0x10, /d,0x10, /l,0x10, /T , 0x10
	display "abc"
	display 'a', "'", '"'
	display "A=",/D,10
	display /D,"n=",7,7
	display "tab\there", 'no\tescape'
	display "end", later - start
	display /X,1
	display /D 1
	display ""
	display "open
	display 1 +
	display 1,
	display
	display 1 2
later	equ start + 0x14
