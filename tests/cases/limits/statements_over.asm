; One statement more: these two lines, the .N line and its 16777213
; repetitions fill pass 1, so the DS line is not run.
	.16777213
	ds -1
