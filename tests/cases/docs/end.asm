; END with a start address for the machine files.
        device zxspectrum48
        org 0x8000
start   jr start
        savesna "end.sna"
        end start
        db 0xEE                ; never assembled
