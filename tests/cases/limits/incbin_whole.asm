; INCBIN may bring in a whole file of 16 MiB in every pass.
	incbin "whole.bin"
	end
