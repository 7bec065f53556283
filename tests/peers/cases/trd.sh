# 8 KB of data: the bytes 0 to 255, 32 times.
for i in $(seq 0 255); do printf "\\$(printf %03o "$i")"; done >pattern.bin
for i in $(seq 32); do cat pattern.bin; done >data.bin
assemble trd.asm

# The same three files as an SCL archive, turned into a TRD image by
# fuse-emulator-utils' scl2trd: its catalogue, disk information and data
# must be those of the image built by EMPTYTRD and SAVETRD.
zeros() { head -c "$1" /dev/zero; }
{
  printf 'SINCLAIR\003'
  printf 'PROG    C\000\200\064\022\023'
  printf 'BAS     B\040\000\040\000\001'
  printf 'DATA    Cxy\000\001\001'
  head -c $((0x1234)) data.bin; zeros $((19 * 256 - 0x1234))
  head -c 32 data.bin; printf '\200\252\012\000'; zeros $((256 - 36))
  tail -c +$((0x1000 + 1)) data.bin | head -c 256
} >files.scl
sum=$(od -An -v -tu1 files.scl | awk '{for (i = 1; i <= NF; i++) s += $i} END {print s}')
printf "$(printf '\\%03o\\%03o\\%03o\\%03o' $((sum & 255)) $((sum >> 8 & 255)) $((sum >> 16 & 255)) $((sum >> 24 & 255)))" >>files.scl
scl2trd files.scl s.trd
echo "d.trd $(stat -c %s d.trd) bytes, s.trd $(stat -c %s s.trd) bytes"
# scl2trd writes its own disk label ("Fuse") and a mark in sector 9; the
# label area holds spaces here, as EMPTYTRD writes it.
echo "differing bytes (offset from 1, ours, scl2trd's, octal):"
cmp -l d.trd s.trd
echo "catalogue:"
od -An -tx1 -N 48 d.trd
echo "information: $(od -An -tx1 -j $((0x8E1)) -N 8 d.trd)"
echo "hobeta: $(stat -c %s 'p.$C') bytes, header $(od -An -tx1 -N 17 'p.$C')"

# What INCTRD and INCHOB include is what was saved.
assemble --raw=back.bin readback.asm
{
  head -c $((0x1234)) data.bin
  tail -c +$((0x1000 + 1)) data.bin | head -c 256
  head -c $((0x1234)) data.bin | tail -c +2
  head -c 32 data.bin; printf '\200\252\012\000'
  head -c $((0x1234)) data.bin
  tail -c +$((0x1000 + 1)) data.bin | head -c 16
} >expected.bin
cmp back.bin expected.bin && echo "read back: $(stat -c %s back.bin) bytes as saved"
