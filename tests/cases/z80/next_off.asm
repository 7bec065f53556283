; Without --zxnext the Z80N words are no instructions: names of labels and
; macros, or unrecognised; the Z80N forms of ADD, PUSH and JP stay illegal.
                include "next/words.i"
