; found through -I
there:	defb 7
