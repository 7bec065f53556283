assemble sna1024.asm
echo "exit $?"
ls *.sna
echo "p3.sna $(stat -c %s p3.sna) bytes"
snapdump p3.sna | grep -E '^(machine|PC|128 mem):'
"$ZX_RUN" snap p3.sna dump 0xC000 1
