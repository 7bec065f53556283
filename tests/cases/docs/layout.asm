; Address and layout directives.
        org 0x8000
        org 0x8001
        align 4                ; 00 00 00
        align 16, 0xFF         ; FF FF FF FF FF FF FF FF FF FF FF FF
        org 0x8000
        disp 0x4000
moved   jp moved               ; C3 00 40
        ent
        map 0x20
hp      field 1                ; hp = 0x20
xy      field 2                ; xy = 0x21
        ## 4
name    # 8                    ; name = 0x24
        endmap
