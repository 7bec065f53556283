assemble tap128.asm
tzxlist t.tap | grep -E 'Block #|Block length|Bytes:|Checksum: .*FAIL'
listbasic t.tap
# The loader block: patch area (screen flag, start, load address, length,
# slot-3 page, entry count) and the six entries of room.
echo "patch $(od -An -tx1 -j $((81 + 115 - 9)) -N 9 t.tap)"
echo "entries $(od -An -tx1 -w30 -j $((81 + 115)) -N 30 t.tap)"
"$ZX_RUN" tape t.tap 128 run 100000 dump 0x9000 3
