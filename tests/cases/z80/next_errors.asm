; The Z80N instructions with their operand rules: ranges as for the other
; byte and word operands, forward references, operand groups, and the
; statements that are no Z80N form.
                nextreg reg,value, reg+1,a
                test 256
                test -129
                add hl,0x10000
                push 65536
                push -32769
                nextreg 0x100,1
                nextreg 1,0x100
                add de
                jp c
                outinb (c)
                bslc de,b
                mirror a,b
                ldirscale
                push bc,undefined
reg             equ 0x50
value           equ 2*5
