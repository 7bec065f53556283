# The README's examples on the real ROMs. Each tape is loaded as a person
# loads it (LOAD "" typed, or the menu's first entry on the Sinclair 128K
# and +2A) by the ROM's own LOAD from the tape's signal, and shows its text;
# each snapshot shows its text when started. On the Sinclair +2A the RAM disk
# pages hold 0xE5 when the tape loads, so the page greetings end only where
# the tape holds their closing zeros. Frames: what the tape needs (hello48
# 1225, pages128 1550) and three seconds more.
assemble hello48.asm
assemble pages128.asm
for machine in 48 128 plus2a; do
  echo "== hello48.tap on $machine"
  "$ZX_RUN" rom $machine hello48.tap 1400 roms "$ROMS" ink
done
echo "== hello48.sna on 48"
"$ZX_RUN" rom 48 hello48.sna 50 roms "$ROMS" ink
for machine in 128 plus2a; do
  echo "== pages128.tap on $machine"
  "$ZX_RUN" rom $machine pages128.tap 1700 roms "$ROMS"
done
# The 128K snapshot prints through the ROM: its system area holds the channel
# table that CHANS and CURCHL name.
echo "== pages128.sna on 128"
"$ZX_RUN" rom 128 pages128.sna 50 roms "$ROMS"
# The same tapes as TZX files, and the .z80 snapshots, which name their
# machine: the 128K one runs on a 128K, its system area and BANK_M as the
# ROM left them.
echo "== hello48.tzx on 48"
"$ZX_RUN" rom 48 hello48.tzx 1400 roms "$ROMS" ink
echo "== hello48.z80 on 48"
"$ZX_RUN" rom 48 hello48.z80 50 roms "$ROMS" ink
echo "== pages128.tzx on 128"
"$ZX_RUN" rom 128 pages128.tzx 1700 roms "$ROMS"
echo "== pages128.z80 on 128"
"$ZX_RUN" rom 128 pages128.z80 50 roms "$ROMS"
