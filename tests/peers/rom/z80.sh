assemble z80.asm >/dev/null
for f in ret.z80 ret.sna; do
  echo "== $f on 48"
  "$ZX_RUN" rom 48 $f 100 roms "$ROMS"
done
echo "== own.z80 on 48"
"$ZX_RUN" rom 48 own.z80 10 roms "$ROMS" dump 0x9100 2
