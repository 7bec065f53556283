; a file that never ends its line is cut off at the statement limit
 include /dev/zero
