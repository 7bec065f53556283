; A structure, two instances and its offsets.
        struct point
x       byte 1
y       word 2
        ends
p1      point                  ; 01 02 00
p2      point 5, 0x1234        ; 05 34 12
        ld a,(ix+point.y)      ; DD 7E 01
        ld hl,p2.y             ; 21 04 00
