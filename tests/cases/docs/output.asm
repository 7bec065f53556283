; OUTPUT, FPOS.
        output "patch.bin"
        db 1, 2, 3, 4
        fpos 1
        db 9                   ; patch.bin: 01 09 03 04
        output "code.bin"
        output "code.bin",a
        db 1
        output "more.bin"
        db 5
