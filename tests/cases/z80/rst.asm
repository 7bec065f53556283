; RST: the eight restart addresses; any other value ends the statement
 rst 0,8
 rst 0x10,0x18,32,40,48,56
 rst 1
 rst 8,3,0
 rst 256
 rst 0x38,57,0
