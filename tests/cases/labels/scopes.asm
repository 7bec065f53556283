.x      db 1
main    db 2
.loop   db 3
        module m
lbl     db 4
.loop   db 5
        dw lbl, .loop, other
@g      db 6
        module n
deep    db 7
        endmodule
        endmodule
        endmodule
other   db 8
        dw main.loop, _.x, m.n.deep
