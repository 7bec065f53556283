# The README's examples: each tape loads and prints its greeting (the ROM's
# print routine stood in by the harness), each snapshot is the right machine;
# the TZX tapes are the TAP tapes, and the .z80 snapshots start the programs.
for name in hello48 pages128; do
  echo "== $name"
  assemble $name.asm
  tzxlist $name.tap | grep -E 'Bytes:|Block length|Checksum: .*FAIL'
  listbasic $name.tap
  snapdump $name.sna | grep -E '^(machine|PC|SP|128 mem):'
  snapdump $name.z80 | grep -E '^(machine|PC|SP|IFF1|IM|128 mem):'
  tzxlist $name.tzx | grep -E 'Comment:|Checksum: .*FAIL'
  tapeconv $name.tzx back.tap 2>/dev/null && cmp back.tap $name.tap && echo "$name.tzx holds $name.tap"
done
"$ZX_RUN" tape hello48.tap 48 run 100000
"$ZX_RUN" tape pages128.tap 128 run 100000
"$ZX_RUN" snap pages128.sna run 100000
"$ZX_RUN" snap hello48.z80 run 100000
"$ZX_RUN" snap pages128.z80 run 100000
"$ZX_RUN" tape hello48.tzx 48 run 100000 | grep -vE '^(loader|load)'
"$ZX_RUN" tape pages128.tzx 128 run 100000 | grep -vE '^(loader|load|page)'
