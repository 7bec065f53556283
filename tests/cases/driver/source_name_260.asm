; A second source whose name has 260 characters: too long for the table.
 db 1
