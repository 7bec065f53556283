; The messages of definitions and instances, each in the passes its level gives.
	STRUCT
	STRUCT 5
	STRUCT s1,
	STRUCT s2, later
a	byte
	ENDS
	STRUCT d
	ENDS
	STRUCT d
	ENDS
	STRUCT s3
1	byte
b	byte 300
c	block
d	block 2,
e	word 1 2
f	s3
g	.db 1
	ENDS
	ENDS
i1	s2 1,2
i2	s2 {1
later	equ 1
