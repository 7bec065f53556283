; A statement may be rescanned 20 times: D19 takes 19 replacing scans and a
; last one that replaces nothing; D20 takes one more, which ends the run.
; (Defined from the last: a define's text is substituted when it is defined.)
	DEFINE D20 D19
	DEFINE D19 D18
	DEFINE D18 D17
	DEFINE D17 D16
	DEFINE D16 D15
	DEFINE D15 D14
	DEFINE D14 D13
	DEFINE D13 D12
	DEFINE D12 D11
	DEFINE D11 D10
	DEFINE D10 D9
	DEFINE D9 D8
	DEFINE D8 D7
	DEFINE D7 D6
	DEFINE D6 D5
	DEFINE D5 D4
	DEFINE D4 D3
	DEFINE D3 D2
	DEFINE D2 D1
	DEFINE D1 1
	db D19
	db D20
