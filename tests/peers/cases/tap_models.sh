assemble tap_models.asm
for f in t256 t512 t1024 shared; do
  echo "== $f"
  tzxlist $f.tap | grep -E 'Bytes:|Block length|Checksum: .*FAIL'
done
# Loader 104 probes the machine's paging (an emulated 128K here) and loads.
"$ZX_RUN" tape t256.tap 128 run 2000000 dump 0x9000 1 | grep -v '^page'
"$ZX_RUN" tape shared.tap 128 run 100000
echo "entries $(od -An -tx1 -w35 -j $((81 + 115)) -N 35 shared.tap)"
