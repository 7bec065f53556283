; Two operands and an operator, then a third operator that binds tighter,
; as tight or looser, a bracketed or prefixed right side, and a forward label.
A	equ 10
B	equ 3
	dd A + B, A+B, A - B - C, A - B * C, A * B + C, A + B << 1, A << B + 1
	dd A | B & 1, A + (B * C), A + -B, A mod B, A / B, A ^ B, A + low 0x1234
	dd A - 1 == 9, A > B, hl_end - A, C
C	equ 7
hl_end	equ 100
	dd A + (B), A + (B) * C, A * (B + C) - 1, A + (B * C + 1), A + (-B), A + (B * C) << 1, A - (B - C)
