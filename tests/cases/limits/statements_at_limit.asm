; A pass may handle 16777216 statements: these three lines, the .N line and
; its 16777211 repetitions make 16777215, so the DS line is the last one
; allowed: it runs, and ends the run with its own message.
	.16777211
	ds -1
