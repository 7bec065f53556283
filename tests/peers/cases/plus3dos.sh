assemble plus3dos.asm
# The header as the +3 ROM reads it: the file counts as headed only with
# the exact signature, the soft end of file, issue 1, version 0 and the
# checksum (the bytes 0 to 126 added, the low byte); the length at 11 is the
# end of the file; 15-22 are the type, the data length and two parameters
# as a tape header has them.
python3 - *.bin <<'PY'
import struct, sys
for name in sorted(sys.argv[1:]):
    data = open(name, "rb").read()
    h = data[:128]
    faults = []
    if h[0:8] != b"PLUS3DOS": faults.append("signature")
    if h[8] != 0x1A: faults.append("soft end of file")
    if h[9] != 1 or h[10] != 0: faults.append("issue %d version %d" % (h[9], h[10]))
    if struct.unpack_from("<I", h, 11)[0] != len(data): faults.append("file length")
    if sum(h[0:127]) & 0xFF != h[127]: faults.append("checksum")
    if any(h[22:127]): faults.append("reserved bytes")
    kind, length, p1, p2 = struct.unpack_from("<BHHH", h, 15)
    if length != len(data) - 128: faults.append("data length")
    if kind == 3:
        what = "CODE at %d, %d" % (p1, p2)
    elif kind == 0:
        what = "program, line %s, variables at %d" % (p1 if p1 < 32768 else "none", p2)
    else:
        # The name byte as the variables area has it: 100 (numbers) or 110
        # (characters) and the letter.
        name_byte = p1 >> 8
        if name_byte & 0xE0 != (0x80 if kind == 1 else 0xC0): faults.append("array name")
        what = "array %s%s(), name byte %02X, %02X %d" % (chr(name_byte & 0x1F | 0x60),
                                                      "" if kind == 1 else "$", name_byte, p1 & 0xFF, p2)
    print("%s: %d data bytes, %s%s" % (name, length, what,
                                        "" if not faults else "; wrong: " + ", ".join(faults)))
    open(name[:-4] + ".data", "wb").write(data[128:])
PY
for f in screen big all; do cmp $f.data $f.mem && echo "$f: data = savebin"; done
for f in prog auto none; do cmp -n 13 $f.data all.data 0 36864 && echo "$f: data = memory"; done
cmp nums.data zero.mem && cmp text.data zero.mem && echo "arrays: data = savebin"
