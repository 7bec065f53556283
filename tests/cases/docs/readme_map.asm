; The memory map picture of the README's tour is what the program draws
; for examples/pages128.asm today: the .gen copies the example and the
; committed picture here, the .check compares them.
