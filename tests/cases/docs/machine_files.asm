; The machine files of SAVEZ80, SAVETZX and SAVE3DOS.
        device zxspectrum48
        org 0x8000
start   ld a,2
        ret
end_of_code
; 10 RANDOMIZE USR 32768
boot    db 0, 10, 14, 0, 0xF9, 0xC0, "32768", 0x0E, 0, 0, 0, 0x80, 0, 0x0D
boot_end
        save3dos "code.bin", start, end_of_code - start
        save3dos "boot.bin", boot, boot_end - boot, 0, 10
        savetzx "game.tzx", start
        savez80 "game.z80", start
        savez80 "game.z80", start, 0xBFFE
