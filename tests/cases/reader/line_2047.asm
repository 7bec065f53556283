; Line 2 of this file is replaced by a statement of 2047 characters.
 db 2
 db 3
