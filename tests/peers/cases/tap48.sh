assemble tap48.asm
tzxlist t.tap | grep -E 'Block #|Block length|Datablock length|Program:|Bytes:|Checksum'
listbasic t.tap
# The patch area of the loader: screen flag, start, load address, length.
echo "patch $(od -An -tx1 -j $((81 + 57 - 7)) -N 7 t.tap)"
"$ZX_RUN" tape t.tap 48 run 100000 dump 0xA000 2 dump 0x4000 2
