; A file that includes itself stops at the nesting limit.
 db 1
 include "include_self.asm"
