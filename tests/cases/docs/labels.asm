; Labels: local, module, global and numbered.
main:   ld b,3
.loop  djnz .loop              ; the label main.loop
        module sound
beep    ret                    ; the label sound.beep
@init   jp main                ; the label init, outside the module
        endmodule
        call sound.beep
1       djnz 1B                ; 10 FE
        jr 1F                  ; 18 00
1       nop
