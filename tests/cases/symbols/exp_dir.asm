; An export file that cannot be created ends the run at the EXPORT of pass 3.
main	nop
	export main
	nop
