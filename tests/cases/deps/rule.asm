; The rule names every file the run wrote, then every file it read, each
; once, in the order first met; then an empty rule for each prerequisite
; but the first source. Names as opened, with blanks, '$' and '#' escaped.
                device zxspectrum48
                org 0x8000
start:          include "part.inc"              ; beside the source
                include "lib.inc"               ; through -I
                include "part.inc"              ; named once only
                incbin "sprite data.bin"
                incbin "cost$#.bin"
                inchob "tune.$C"
                inctrd "in.trd","DATA.C"
                export start
                output "code.bin"
                labelslist "rule.lbl"
                bplist "rule.bp"
                setbp start
                savesna "rule.sna",start
                savetap "rule.tap",start
                savebin "dump.bin",0x8000,4
                savehob "rule.$C","rule.C",0x8000,4
                emptytrd "disk.trd"
                savetrd "disk.trd","rule.C",0x8000,4
