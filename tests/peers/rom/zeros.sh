# A byte the program wrote reaches the machine as written, whatever its
# memory held: zeros written over the last user-defined graphic, which the
# machine holds when the tape loads, on the 48K (main block) and the 128K
# (page 0); and the 128K example on a 128K whose RAM disk pages hold 0xE5,
# as a +2A/+3 leaves them: each greeting ends at its closing zero.
assemble zeros.asm
echo "== zeros48.tap on 48"
"$ZX_RUN" rom 48 zeros48.tap 1550 roms "$ROMS"
echo "== zeros128.tap on 128"
"$ZX_RUN" rom 128 zeros128.tap 1550 roms "$ROMS"
assemble pages128.asm >/dev/null
echo "== pages128.tap on 128, pages filled with 0xE5"
"$ZX_RUN" rom 128 pages128.tap 1700 roms "$ROMS" fill 0xE5
