; Defines and arrays.
        define WIDTH 32
        define AREA WIDTH*24
        dw AREA                ; 00 03
        defarray colour 2, 4, <1+5>
        db colour[2]           ; 06
        undefine WIDTH
        ifdef WIDTH
        db 0xEE                ; not assembled: WIDTH is gone
        endif
