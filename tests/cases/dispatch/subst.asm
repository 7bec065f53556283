 ex af,af' : ld a,_RELEASE
 ld a,';' : db 1
 db _VERSION
