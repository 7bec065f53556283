; the second source: END, and the lines after it
second:	ld a,b   
	end
line one after end
	line two after end  
