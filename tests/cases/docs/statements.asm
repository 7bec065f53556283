; Statements, colons and comments.
loop:   ld a,(ix+5)            ; the label loop, an instruction, a comment
        inc ix : djnz loop
        ld b,2  /* a block comment /* nested */ still
                   comment */ ld c,3
        db ";", "//"    // a string is not a comment
