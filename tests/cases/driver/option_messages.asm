; Option problems are printed before the banner and do not stop the assembly.
 db 1
