assemble start.asm
for f in end own; do
  echo "$f.sna: $(snapdump $f.sna | grep '^PC:')"
  echo "$f.tap start: $(od -An -tx1 -j $((81 + 115 - 8)) -N 2 $f.tap)"
done
