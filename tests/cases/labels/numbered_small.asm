; Numbered labels on both sides of 1024, and 0, referred to backward and forward.
        org 0x8000
1023    nop
1024    nop
1025    nop
0       nop
        jp 1023B
        jp 1024B
        jp 1025F
        jp 0B
        jp 0F
1025    nop
        jp 1025B
0       nop
