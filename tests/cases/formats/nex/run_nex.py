#!/usr/bin/env python3
"""Loads a NEX file as the Next's loader leaves it and runs it on a small
Z80N core, then prints what a person would see on the screen.

    run_nex.py FILE [STEPS]

The loader's state (from the published layout): every bank of the file in
the 2 MB memory, MMU0-7 = 0xFF, 0xFF, 10, 11, 4, 5 and the two pages of the
entry bank, SP and PC from the header, interrupts off. Slots holding page
0xFF are the ROM: they read 0xFF and ignore writes. The core knows the
instructions the examples use (the usual Z80 loads, ALU, jumps, calls,
stack, LDIR, DJNZ, OUT (n),A, and the Z80N NEXTREG, MUL, SWAPNIB, MIRROR,
PIXELAD, PIXELDN, SETAE, ADD rr,A, PUSH nn); any other opcode stops the run
with a message. The run stops at a jump to itself (the program's idle loop)
or after STEPS instructions (default 1000000).

Prints the border colour, where the run stopped, the attribute of each
character row (when the whole row has one), the pixels set and how many of
them lie on the diagonal x = y, and the MMU at the end.
"""
import sys

PAGE = 0x2000
ROM = 0xFF


class Machine:
    def __init__(self, data):
        h = data[:512]
        self.ram = bytearray(224 * PAGE)
        flags = h[10]
        at = 512
        if flags & 0x05 and not flags & 0x80:
            at += 512
        for bit, size in ((0, 49152), (1, 6912), (2, 12288), (3, 12288), (4, 12288)):
            if flags >> bit & 1:
                at += size
        for bank in [5, 2, 0, 1, 3, 4] + list(range(6, 112)):
            if h[18 + bank]:
                self.ram[bank * 2 * PAGE:(bank + 1) * 2 * PAGE] = data[at:at + 2 * PAGE]
                at += 2 * PAGE
        entry = h[139]
        self.mmu = [ROM, ROM, 10, 11, 4, 5, 2 * entry, 2 * entry + 1]
        self.sp = h[12] | h[13] << 8
        self.pc = h[14] | h[15] << 8
        self.border = h[11]
        self.r = {k: 0 for k in "bcdehla"}
        self.zero = False
        self.carry = False

    # Memory through the MMU.
    def read(self, address):
        page = self.mmu[address >> 13 & 7]
        return 0xFF if page == ROM else self.ram[page * PAGE + (address & 0x1FFF)]

    def write(self, address, value):
        page = self.mmu[address >> 13 & 7]
        if page != ROM:
            self.ram[page * PAGE + (address & 0x1FFF)] = value & 0xFF

    def fetch(self):
        value = self.read(self.pc)
        self.pc = (self.pc + 1) & 0xFFFF
        return value

    def fetch_word(self):
        low = self.fetch()
        return low | self.fetch() << 8

    def pair(self, name):
        return self.r[name[0]] << 8 | self.r[name[1]]

    def set_pair(self, name, value):
        self.r[name[0]] = value >> 8 & 0xFF
        self.r[name[1]] = value & 0xFF

    def push(self, value):
        self.sp = (self.sp - 1) & 0xFFFF
        self.write(self.sp, value >> 8)
        self.sp = (self.sp - 1) & 0xFFFF
        self.write(self.sp, value)

    def pop(self):
        value = self.read(self.sp) | self.read((self.sp + 1) & 0xFFFF) << 8
        self.sp = (self.sp + 2) & 0xFFFF
        return value

    # Register fields 0-7: b c d e h l (hl) a.
    def get8(self, field):
        return self.read(self.pair("hl")) if field == 6 else self.r["bcdehl-a"[field]]

    def set8(self, field, value):
        if field == 6:
            self.write(self.pair("hl"), value)
        else:
            self.r["bcdehl-a"[field]] = value & 0xFF

    def alu(self, op, value):
        a = self.r["a"]
        if op in (0, 1):    # add, adc
            result = a + value + (1 if op == 1 and self.carry else 0)
            self.carry = result > 0xFF
        elif op in (2, 3, 7):  # sub, sbc, cp
            result = a - value - (1 if op == 3 and self.carry else 0)
            self.carry = result < 0
        elif op == 4:
            result, self.carry = a & value, False
        elif op == 5:
            result, self.carry = a ^ value, False
        else:
            result, self.carry = a | value, False
        self.zero = result & 0xFF == 0
        if op != 7:
            self.r["a"] = result & 0xFF

    def relative(self, taken):
        offset = self.fetch()
        if taken:
            self.pc = (self.pc + offset - (256 if offset > 127 else 0)) & 0xFFFF

    def step(self):
        """One instruction; returns a reason to stop, or None."""
        start = self.pc
        op = self.fetch()
        if 0x40 <= op <= 0x7F and op != 0x76:
            self.set8(op >> 3 & 7, self.get8(op & 7))
        elif 0x80 <= op <= 0xBF:
            self.alu(op >> 3 & 7, self.get8(op & 7))
        elif op & 0xC7 == 0xC6:
            self.alu(op >> 3 & 7, self.fetch())
        elif op & 0xC7 == 0x06:
            self.set8(op >> 3 & 7, self.fetch())
        elif op & 0xC7 in (0x04, 0x05):
            field = op >> 3 & 7
            value = (self.get8(field) + (1 if op & 1 == 0 else -1)) & 0xFF
            self.set8(field, value)
            self.zero = value == 0
        elif op in (0x01, 0x11, 0x21):
            self.set_pair(("bc", "de", "hl")[op >> 4], self.fetch_word())
        elif op == 0x31:
            self.sp = self.fetch_word()
        elif op in (0x03, 0x13, 0x23, 0x0B, 0x1B, 0x2B):
            name = ("bc", "de", "hl")[op >> 4 & 3]
            self.set_pair(name, (self.pair(name) + (1 if op & 8 == 0 else -1)) & 0xFFFF)
        elif op in (0x09, 0x19, 0x29):
            total = self.pair("hl") + self.pair(("bc", "de", "hl")[op >> 4])
            self.carry = total > 0xFFFF
            self.set_pair("hl", total & 0xFFFF)
        elif op == 0x0F:    # rrca
            a = self.r["a"]
            self.carry = bool(a & 1)
            self.r["a"] = (a >> 1 | (a & 1) << 7) & 0xFF
        elif op == 0x07:    # rlca
            a = self.r["a"]
            self.carry = bool(a & 0x80)
            self.r["a"] = (a << 1 | a >> 7) & 0xFF
        elif op == 0x00:
            pass
        elif op == 0xF3 or op == 0xFB:
            pass
        elif op == 0x18:
            self.relative(True)
        elif op in (0x20, 0x28, 0x30, 0x38):
            self.relative((self.zero, self.carry)[op >> 4 & 1] == bool(op & 8))
        elif op == 0x10:
            self.r["b"] = (self.r["b"] - 1) & 0xFF
            self.relative(self.r["b"] != 0)
        elif op == 0xC3:
            self.pc = self.fetch_word()
        elif op == 0xCD:
            target = self.fetch_word()
            self.push(self.pc)
            self.pc = target
        elif op == 0xC9:
            self.pc = self.pop()
        elif op in (0xC5, 0xD5, 0xE5):
            self.push(self.pair(("bc", "de", "hl")[op >> 4 & 3]))
        elif op in (0xC1, 0xD1, 0xE1):
            self.set_pair(("bc", "de", "hl")[op >> 4 & 3], self.pop())
        elif op == 0xD3:
            port = self.fetch()
            if port & 1 == 0:
                self.border = self.r["a"] & 7
        elif op == 0xED:
            return self.extended(start)
        else:
            return "unsupported opcode %02X at 0x%04X" % (op, start)
        if op in (0x18, 0xC3) and self.pc == start:
            return "stopped at 0x%04X, a jump to itself" % start
        return None

    def extended(self, start):
        op = self.fetch()
        r = self.r
        if op == 0x91:      # nextreg r,n
            register, value = self.fetch(), self.fetch()
            self.nextreg(register, value)
        elif op == 0x92:    # nextreg r,a
            self.nextreg(self.fetch(), r["a"])
        elif op == 0x30:    # mul d,e
            self.set_pair("de", r["d"] * r["e"])
        elif op == 0x23:    # swapnib
            r["a"] = (r["a"] << 4 | r["a"] >> 4) & 0xFF
        elif op == 0x24:    # mirror
            r["a"] = int("{:08b}".format(r["a"])[::-1], 2)
        elif op == 0x94:    # pixelad
            d, e = r["d"], r["e"]
            self.set_pair("hl", 0x4000 + ((d & 0xC0) << 5) + ((d & 7) << 8) + ((d & 0x38) << 2) + (e >> 3))
        elif op == 0x93:    # pixeldn
            hl = self.pair("hl")
            if hl >> 8 & 7 != 7:
                hl += 0x100
            elif hl & 0xE0 != 0xE0:
                hl = (hl & 0xF8FF) + 0x20
            else:
                hl = (hl & 0xF81F) + 0x800
            self.set_pair("hl", hl & 0xFFFF)
        elif op == 0x95:    # setae
            r["a"] = 0x80 >> (r["e"] & 7)
        elif op in (0x31, 0x32, 0x33):  # add hl/de/bc,a
            name = ("hl", "de", "bc")[op - 0x31]
            self.set_pair(name, (self.pair(name) + r["a"]) & 0xFFFF)
        elif op == 0x8A:    # push nn, high byte first
            high = self.fetch()
            self.push(high << 8 | self.fetch())
        elif op == 0xB0:    # ldir
            while True:
                self.write(self.pair("de"), self.read(self.pair("hl")))
                self.set_pair("hl", (self.pair("hl") + 1) & 0xFFFF)
                self.set_pair("de", (self.pair("de") + 1) & 0xFFFF)
                self.set_pair("bc", (self.pair("bc") - 1) & 0xFFFF)
                if self.pair("bc") == 0:
                    break
        else:
            return "unsupported opcode ED %02X at 0x%04X" % (op, start)
        return None

    def nextreg(self, register, value):
        if 0x50 <= register <= 0x57:
            self.mmu[register - 0x50] = value


def pixel(m, x, y):
    address = 0x4000 | (y & 0xC0) << 5 | (y & 7) << 8 | (y & 0x38) << 2 | x >> 3
    return m.ram[10 * PAGE + (address - 0x4000)] >> (7 - (x & 7)) & 1


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    m = Machine(open(argv[1], "rb").read())
    steps = int(argv[2]) if len(argv) > 2 else 1000000
    reason = "stopped after %d instructions" % steps
    for count in range(steps):
        stop = m.step()
        if stop:
            reason = stop
            break
    print(reason)
    print("border: %d" % m.border)
    screen = m.ram[10 * PAGE:10 * PAGE + 6912]
    rows = []
    for row in range(24):
        values = set(screen[6144 + 32 * row:6144 + 32 * row + 32])
        rows.append("%02X" % values.pop() if len(values) == 1 else "mixed")
    print("attribute rows: " + " ".join(rows))
    set_pixels = [(x, y) for y in range(192) for x in range(256) if pixel(m, x, y)]
    print("pixels set: %d, on the diagonal: %d" % (len(set_pixels), sum(1 for x, y in set_pixels if x == y)))
    print("MMU: " + " ".join(str(p) for p in m.mmu))
    return 0 if "jump to itself" in reason else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
