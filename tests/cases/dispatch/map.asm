 map 10
a # 1
 ## 8
b # 2
 ##
c field 0
 endmap
d # 
 db a, b, c, d
