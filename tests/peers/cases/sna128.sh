assemble sna128.asm
# libspectrum takes every 128K-form snapshot for a Pentagon 128K (the format
# cannot tell the two apart); the paging byte and the banks are what count.
# byte at OFFSET, as two hex digits
at() { od -An -tx1 -j "$2" -N 1 "$1" | tr -d ' '; }
for f in p0.sna p5.sna; do
  echo "== $f $(stat -c %s $f) bytes"
  snapdump $f | grep -E '^(machine|PC|SP|IY|HL.|IM|128 mem):'
  "$ZX_RUN" snap $f run 1000 dump 0x9000 3
done
page() { echo $((27 + $1 * 16384)); }
block=$(page 3)
echo "p0: page 5 $(at p0.sna $(($(page 0) + 0x1C00))) page 2 $(at p0.sna $(page 1)) slot 3 $(at p0.sna $(page 2))" \
  "block $(od -An -tx1 -j $block -N 4 p0.sna)" \
  "then $(for i in 0 1 2 3 4; do at p0.sna $((block + 4 + i * 16384)); done | tr '\n' ' ')"
echo "p5: slot 3 $(at p5.sna $(($(page 2) + 0x1C00))) block $(od -An -tx1 -j $block -N 4 p5.sna)" \
  "then $(for i in 0 1 2 3 4 5; do at p5.sna $((block + 4 + i * 16384)); done | tr '\n' ' ')"
# BANK_M (0x5B5C) in every copy of page 5 holds the snapshot's paging byte.
echo "BANK_M p0 $(at p0.sna $((27 + 0x1B5C))) p5 $(at p5.sna $((27 + 0x1B5C))) $(at p5.sna $(($(page 2) + 0x1B5C)))"
