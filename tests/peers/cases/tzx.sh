mkdir -p "sub/v1.2"
assemble tzx.asm
cp t48.tap "sub/v1.2/my game.tape.tap"
for f in t48 t128 t1024 "sub/v1.2/my game.tape"; do
  echo "== $f.tzx"
  od -An -tx1 -N 10 "$f.tzx"
  # The blocks counted by kind: a text block, then standard-speed blocks,
  # each with its pause and a checksum that passes.
  tzxlist "$f.tzx" | grep -E 'Block type|Comment:|Checksum|Pause length' |
    sed -E 's/Checksum: 0x[0-9a-f]+ /Checksum: /' | sort | uniq -c
  # Back to TAP, the text block left out: the bytes SAVETAP wrote.
  tapeconv "$f.tzx" back.tap 2>&1
  cmp back.tap "$f.tap" && echo "tapeconv gives $f.tap"
done
"$ZX_RUN" tape t48.tzx 48 run 100000 dump 0xA000 2 | grep -vE '^load'
"$ZX_RUN" tape t128.tzx 128 run 100000 dump 0x9000 2 | grep -vE '^(load|page)'
