; Each structure embeds the one before twice, doubling its members: the chain
; stops with a message once a structure would hold more than 2^20 of them.
	STRUCT s0
	byte 1
	ENDS
	STRUCT s1
	s0
	s0
	ENDS
	STRUCT s2
	s1
	s1
	ENDS
	STRUCT s3
	s2
	s2
	ENDS
	STRUCT s4
	s3
	s3
	ENDS
	STRUCT s5
	s4
	s4
	ENDS
	STRUCT s6
	s5
	s5
	ENDS
	STRUCT s7
	s6
	s6
	ENDS
	STRUCT s8
	s7
	s7
	ENDS
	STRUCT s9
	s8
	s8
	ENDS
	STRUCT s10
	s9
	s9
	ENDS
	STRUCT s11
	s10
	s10
	ENDS
	STRUCT s12
	s11
	s11
	ENDS
	STRUCT s13
	s12
	s12
	ENDS
	STRUCT s14
	s13
	s13
	ENDS
	STRUCT s15
	s14
	s14
	ENDS
	STRUCT s16
	s15
	s15
	ENDS
	STRUCT s17
	s16
	s16
	ENDS
	STRUCT s18
	s17
	s17
	ENDS
	STRUCT s19
	s18
	s18
	ENDS
	STRUCT s20
	s19
	s19
	ENDS
