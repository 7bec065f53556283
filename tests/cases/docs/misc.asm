; ASSERT, DISPLAY, ENCODING and SHELLEXEC.
start   ld a,1
        ret
end_of_code
        assert end_of_code <= 0xC000
        display "size: ", /d, end_of_code - start, " bytes"
        encoding dos
        encoding win
        shellexec "touch", "built.flag"
