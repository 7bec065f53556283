for f in old.bin 'old.$C' old.trd; do echo "keep me" >"$f"; done
assemble refused.asm
ls new* 2>&1 | sed 's/.*cannot access/missing:/'
for f in old.bin 'old.$C' old.trd; do [ "$(cat "$f")" = "keep me" ] && echo "$f unchanged"; done
