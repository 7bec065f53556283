assemble sna48.asm
for f in stack.sna screen.sna; do
  echo "== $f $(stat -c %s $f) bytes"
  snapdump $f | grep -E '^(machine|PC|SP|AF|AF.|BC|DE|DE.|HL|HL.|IX|IY|I|R|IFF1|IM):'
done
# The start address in the stack the ROM returns through, the rest intact.
"$ZX_RUN" snap stack.sna run 10 dump 0xFF2D 0x14 dump 0x4000 2
"$ZX_RUN" snap screen.sna run 1000 dump 0xA000 3 dump 0x4000 2
