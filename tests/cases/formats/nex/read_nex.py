#!/usr/bin/env python3
"""Reads a NEX file (V1.2) on its own, from the published layout, and prints
what a loader would find in it, with every rule of the layout it breaks.

    read_nex.py FILE [bank:N=DUMP | screen=DUMP]...

Each bank:N=DUMP compares the 16 KiB of bank N in the file with the bytes
of DUMP (a SAVEBIN of the same memory), screen=DUMP the ULA loading screen.
Prints the header, the banks in file order and one line per comparison;
exits 1 when the file breaks a rule or a comparison fails.
"""
import sys

HEADER = 512
BANK = 16384
BANKS = 112
# The loaders read banks 5, 2, 0, 1, 3, 4, then 6 to 111.
ORDER = [5, 2, 0, 1, 3, 4] + list(range(6, BANKS))
# Loading-screen blocks by flag bit, in file order (the palette first).
SCREEN_BLOCKS = [(0, "layer2", 49152), (1, "ula", 6912), (2, "lores", 12288),
                 (3, "hires", 12288), (4, "hicolour", 12288)]


def word(data, at):
    return data[at] | data[at + 1] << 8


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    data = open(argv[1], "rb").read()
    broken = []

    def rule(ok, text):
        if not ok:
            broken.append(text)

    if len(data) < HEADER:
        print("not a NEX file: %d bytes" % len(data))
        return 1
    h = data[:HEADER]
    print("magic %r version %r" % (h[0:4].decode("latin-1"), h[4:8].decode("latin-1")))
    rule(h[0:4] == b"Next", "magic is not 'Next'")
    rule(h[4:8] == b"V1.2", "version is not 'V1.2'")
    array = h[18:18 + BANKS]
    present = [n for n in range(BANKS) if array[n]]
    rule(all(b in (0, 1) for b in array), "bank array holds other values than 0 and 1")
    print("banks: %d, array: %s" % (h[9], " ".join(map(str, present)) or "none"))
    rule(h[9] == len(present), "bank count %d, array has %d" % (h[9], len(present)))
    print("RAM required: %d" % h[8])
    rule(h[8] == (1 if any(n >= 48 for n in present) else 0),
         "RAM required is %d with banks %s" % (h[8], present))
    print("screens: 0x%02X, border: %d, SP: 0x%04X, PC: 0x%04X, entry bank: %d"
          % (h[10], h[11], word(h, 12), word(h, 14), h[139]))
    rule(h[11] <= 7, "border above 7")
    rule(h[139] < BANKS, "entry bank above 111")
    # Everything else of a V1.2 header is 0: the obsolete field, the loading
    # bar, delays, register preservation, core version, HiRes colour, file
    # handle, and the reserved rest.
    others = [at for at in list(range(16, 18)) + list(range(130, HEADER))
              if at != 139 and h[at]]
    rule(not others, "header bytes that should be 0: %s" % others)

    at = HEADER
    flags = h[10]
    blocks = {}
    if flags & 0x05 and not flags & 0x80:
        blocks["palette"] = (at, 512)
        at += 512
    for bit, name, size in SCREEN_BLOCKS:
        if flags >> bit & 1:
            blocks[name] = (at, size)
            at += size
    rule(not flags & 0x60, "screen flags of V1.3 or unused: 0x%02X" % flags)
    banks = {}
    order = []
    for n in ORDER:
        if array[n]:
            banks[n] = data[at:at + BANK]
            order.append(n)
            rule(len(banks[n]) == BANK, "bank %d cut short" % n)
            at += BANK
    print("file order: %s" % (" ".join(map(str, order)) or "none"))
    print("size: %d, appended: %d" % (len(data), len(data) - at))
    rule(len(data) >= at, "file shorter than its header says")

    failed = False
    for request in argv[2:]:
        what, _, dump_name = request.partition("=")
        dump = open(dump_name, "rb").read()
        if what == "screen":
            if "ula" not in blocks:
                print("screen: none in the file")
                failed = True
                continue
            start, size = blocks["ula"]
            got = data[start:start + size]
            label = "screen"
        else:
            n = int(what.split(":")[1])
            if n not in banks:
                print("bank %d: not in the file" % n)
                failed = True
                continue
            got = banks[n]
            label = "bank %d" % n
        if got == dump:
            print("%s = %s" % (label, dump_name))
        else:
            diff = next((i for i in range(min(len(got), len(dump))) if got[i] != dump[i]),
                        min(len(got), len(dump)))
            print("%s differs from %s at offset 0x%04X (%d and %d bytes)"
                  % (label, dump_name, diff, len(got), len(dump)))
            failed = True
    for text in broken:
        print("BROKEN: " + text)
    return 1 if broken or failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
