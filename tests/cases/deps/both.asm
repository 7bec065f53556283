; Files the run reads and then writes (a binary that OUTPUT writes over,
; an image that SAVETRD adds to) are targets only: a rule that needs its
; own target is one that make drops.
 device zxspectrum48
 org 0x8000
 incbin "data.bin"
 output "data.bin"
 savetrd "old.trd","x.C",0x8000,1
