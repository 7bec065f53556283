; The smallest NEX file: code at 0x8000 (bank 2 alone), SP 0xFF00, border 0.
; Its expected bytes were built from the published layout, not by this
; assembler.
                device zxspectrumnext
                org 0x8000
start:          ld a,2
                out (254),a
                jr $
                savenex "min.nex", start, 0xFF00, 0, 0
