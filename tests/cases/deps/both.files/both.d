data.bin old.trd: both.asm
