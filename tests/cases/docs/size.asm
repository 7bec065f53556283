; SIZE pads the output files.
        output "padded.bin"
        db 1, 2, 3
        size 8                        ; padded.bin: 01 02 03 00 00 00 00 00
