rule.listing rule.bp rule.raw rule.exp code.bin rule.sna rule.tap dump.bin \
 rule.$$C disk.trd rule.lbl rule.sym: rule.asm part.inc deps_lib\lib.inc \
 sprite\ data.bin cost$$\#.bin tune.$$C in.trd
part.inc:
deps_lib\lib.inc:
sprite\ data.bin:
cost$$\#.bin:
tune.$$C:
in.trd:
