; A second source whose name has 259 characters, the most the table holds.
 db 1
