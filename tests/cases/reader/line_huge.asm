; Line 3 of this file is replaced by 100000 characters without a line end.
 db 1
