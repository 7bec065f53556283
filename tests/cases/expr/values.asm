; Precedence, notations, character constants and the address symbol.
	dd 1+2*3, (1+2)*3, 2*3 mod 4, 1 shl 4 + 1
	dd -7/2, 5 < -1, 3 <? 7, 3 >? 7, 8 >>> 1, 0x80000000 >> 31, 1 << 32
	dd #1F + $1F + 0x1F + 1Fh + %11111 + 11111b + 37o + 37q + 31d
	dd 'ABCD', "AB", low 0x1234, high 0x1234 + 1, !0, ~0
	dd $, -(-(-(-((((((7)))))))))
	db 'ab', '\n', "\n", 'a' + 1, "A\"B"
