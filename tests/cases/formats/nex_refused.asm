; Every refusal of SAVENEX, and of SAVESNA and SAVETAP on the Next: a
; message in pass 3 and no file. (DEVICE NONE first: pass 3 starts with the
; device that pass 2 ended with.)
                device none
                savenex "nodevice.nex", 0x8000
                device zxspectrum128
                org 0x8000
start:          jr start
                savenex "model128.nex", start
                device zxspectrumnext
                org 0x8000
                jr $
                savenex "start.nex", 0x10000
                savenex "negative.nex", -1
                savenex "stack.nex", 0x8000, 0x10000
                savenex "bank.nex", 0x8000, 0xFFFE, 112
                savenex "border.nex", 0x8000, 0xFFFE, 0, 8
                savenex "screen.nex", 0x8000, 0xFFFE, 0, 7, 0xE501
                savenex "noparams.nex"
                savenex "empty.nex",
                savenex "syntax.nex", 0x8000, )
                savenex "syntax2.nex", 0x8000, 0xFFFE, 0, 7, )
                savesna "next.sna", 0x8000
                savetap "next.tap", 0x8000
                ; the last screen address that fits: accepted
                savenex "screen_last.nex", 0x8000, 0xFFFE, 111, 7, 0xE500
