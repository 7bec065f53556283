; The machine files of a small 48K program.
        device zxspectrum48
        org 0x8000
start   ld a,2
        ret
end_of_code
        savebin "code.bin", start, end_of_code - start
        savehob "code.$C", "CODE.C", start, end_of_code - start
        savesna "game.sna", start
        savetap "game.tap", start
        emptytrd "disk.trd"
        savetrd "disk.trd", "CODE.C", start, end_of_code - start
