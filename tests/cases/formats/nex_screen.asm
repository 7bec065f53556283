; SAVENEX's defaults (stack 0xFFFE, entry bank 0, border 7), and a ULA
; loading screen: 6912 bytes read through the mapping in force, here from
; bank 60, stored before the banks and flagged in the header.
                device zxspectrumnext
                org 0x8000
start:          jr start
                mmu 6-7, 120
                org 0xC000
                ds 6144, 0x55
                ds 768, 0x47
                savenex "defaults.nex", start
                savenex "screen.nex", start, 0x5FFE, 5, 2, 0xC000
                savebin "screen.bin", 0xC000, 6912
                savebin "bank60.bin", 0xC000, 0x4000
                mmu 6-7, 4
                savebin "bank2.bin", 0xC000, 0x4000
