# The README's examples: each tape loads and prints its greeting (the ROM's
# print routine stood in by the harness), each snapshot is the right machine.
for name in hello48 pages128; do
  echo "== $name"
  assemble $name.asm
  tzxlist $name.tap | grep -E 'Bytes:|Block length|Checksum: .*FAIL'
  listbasic $name.tap
  snapdump $name.sna | grep -E '^(machine|PC|SP|128 mem):'
done
"$ZX_RUN" tape hello48.tap 48 run 100000
"$ZX_RUN" tape pages128.tap 128 run 100000
"$ZX_RUN" snap pages128.sna run 100000
