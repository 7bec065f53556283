; A symbol file that cannot be created ends the run after pass 3, without the summary.
main	nop
