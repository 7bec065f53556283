; With --zxnext the same statements: a label or a macro of a Z80N word's
; name keeps it, the rest are Z80N instructions.
                include "next/words.i"
