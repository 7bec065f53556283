; Under --dirbol a directive may start the line: the operand follows it.
db 1,300
lab: ld a,nowhere
 nop
