# A page of bytes that do not compress (the same every run).
python3 -c "
x, out = 80, bytearray()
for _ in range(16384):
    x = (x * 1103515245 + 12345) & 0x7FFFFFFF
    out.append(x >> 16 & 0xFF)
open('noise.bin', 'wb').write(out)"
assemble z80.asm
# block NUMBER and LENGTH of every page block (0xffff: stored as it is)
blocks() {
  local at=86 size
  size=$(stat -c %s "$1")
  while [ "$at" -lt "$size" ]; do
    set -- "$1" $(od -An -tu1 -j "$at" -N 3 "$1")
    local length=$(($2 + 256 * $3))
    printf ' %d:%x' "$4" "$length"
    [ "$length" = 65535 ] && length=16384
    at=$((at + 3 + length))
  done
  echo
}
for f in s48 t48 s128 t128; do
  echo "== $f.z80 $(stat -c %s $f.z80) bytes, blocks$(blocks $f.z80)"
  snapdump $f.z80 | grep -E '^(machine|PC|SP|AF|AF.|BC|BC.|DE|DE.|HL|HL.|IX|IY|I|R|IFF1|IFF2|IM|tstates|ULA|128 mem):' | tr '\n' ' ' | tr -s ' '
  echo
  # libspectrum writes the same file again, but for its own 0xFF for
  # "interrupts enabled" and, on the 48K, its last AY register number.
  snapconv $f.z80 again.z80 && cmp -l $f.z80 again.z80
  # Its pages as libspectrum decodes them, against SAVEBIN of the memory.
  mkdir $f && (cd $f && snapdump -m ../$f.z80 >/dev/null)
done
cat s48/s48_ram_page_5.bin s48/s48_ram_page_2.bin s48/s48_ram_page_0.bin | cmp - s48.bin && echo "s48 pages = savebin"
cat t48/t48_ram_page_5.bin t48/t48_ram_page_2.bin t48/t48_ram_page_0.bin | cmp - s48.bin && echo "t48 pages = savebin"
# BANK_M (0x5B5C, byte 7005 of bank 5, octal), the ROM's copy of the
# paging byte, holds the snapshot's paging byte (0x13) in the snapshot.
for bank in 0 1 2 3 4 5 6 7; do
  for f in s128 t128; do
    cmp -l $f/${f}_ram_page_$bank.bin s128_$bank.bin | sed "s/^/$f bank $bank, byte/"
  done
done
echo "128K banks = savebin"
"$ZX_RUN" snap s48.z80 run 1000 dump 0x9000 3
"$ZX_RUN" snap t48.z80 run 1000 dump 0x9000 3
"$ZX_RUN" snap s128.z80 run 1000 dump 0x9000 3
"$ZX_RUN" snap t128.z80 run 1000 dump 0x9000 3
