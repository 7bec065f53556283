; Line 2 of this file is replaced by a statement of 2046 characters.
 db 2
 db 3
