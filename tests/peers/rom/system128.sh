# The system area of the 128K models is what the Sinclair 128K ROM leaves
# when a program loaded from tape starts: a 128K snapshot returns to 128
# BASIC with an error report through it (the routine ERR_SP names pages in
# ROM 0, whose editor shows the report), and the area is byte for byte what
# the ROM holds at the start of pages128.tap, but for what depends on the
# time and the tape: the RAM disk and keypad variables at 0x5B60-0x5BFF,
# FRAMES (0x5C78-0x5C7A) and the free memory from STKEND (0x5CFD) to the
# machine stack (0x5DE8), which the device holds as zeros.
if [ "$ROMS" != sinclair ]; then
  echo "the 128K editor that takes the report is in the Sinclair ROM 0"
  exit 77
fi
assemble system128.asm
"$ZX_RUN" rom 128 report.sna 100 roms "$ROMS"
assemble pages128.asm >/dev/null
"$ZX_RUN" rom 128 pages128.tap 1700 roms "$ROMS" until 0x8000 dump 0x5B00 0x300 >rom.txt
head -n 1 rom.txt
grep -E '^5[BCD][0-9A-F]0:' rom.txt | cut -d: -f2 | tr -s ' ' '\n' | grep . >rom.bytes
od -An -v -tx1 -w1 area.bin | tr -d ' ' | tr a-f A-F >area.bytes
echo "bytes compared: $(wc -l <rom.bytes) and $(wc -l <area.bytes)"
# Every byte that differs: its address, the ROM's byte and the device's.
paste rom.bytes area.bytes | awk '{ a = 23296 + NR - 1 }
  (a < 23392 || (a >= 23552 && a < 23672) || (a >= 23675 && a < 23805) || a >= 24040) && $1 != $2 {
    printf "differs at %04X: %s %s\n", a, $1, $2 }'
