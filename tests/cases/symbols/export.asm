; EXPORT writes each label under the name written, with its value, in pass 3; module scopes apply.
	org 0x8000
main	nop
other	equ 0x12345
	export main
	module m
inner	db 1
	export inner
	export other
	export m.inner
	endmodule
	export later
	export nolabel
	export
	export 1abc
later	equ 0x10000000
