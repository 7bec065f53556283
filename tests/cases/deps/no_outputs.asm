; A run that writes no file has no rule to give: the file is empty.
 db 1
