; Three labels that are never defined: each is reported once, in pass 3 only,
; and the bytes are still written with the value 0.
 db alpha
 dw beta
 ld a,gamma
