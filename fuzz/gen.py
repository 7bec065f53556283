#!/usr/bin/env python3
"""Hostile source generator for the assembler.

    gen.py SEED DIR [SEEDFILE...]

Writes DIR/main.asm and, for some seeds, further files that it INCLUDEs
(a few in DIR/sub/, one that includes itself, one that includes main.asm).
The same seed always writes the same files. SEEDFILEs are existing sources
that the mutating mode starts from.
"""

import os
import random
import re
import sys

MNEMONICS = (
    "adc add and bit call ccf cp cpd cpdr cpi cpir cpl daa dec di djnz ei ex "
    "exa exd exx halt im in inc ind indr ini inir inf jp jr ld ldd lddr ldi "
    "ldir mulub muluw neg nop or otdr otir out outd outi pop push res ret reti "
    "retn rl rla rlc rlca rld rr rra rrc rrca rrd rst sbc scf set sla sli sll "
    "sra srl sub xor "
    # the Z80N words of --zxnext
    "brlc bsla bsra bsrf bsrl lddrx lddx ldirx ldix ldpirx ldws mirror mul "
    "nextreg outinb pixelad pixeldn setae swapnib test"
).split()

DIRECTIVES = (
    "assert byte abyte abytec abytez word block dword d24 org fpos map align "
    "module size textarea else export display end include incbin binary "
    "inchob inctrd insert savesna savetap savehob savebin emptytrd savetrd "
    "savez80 savetzx save3dos "
    "shellexec if ifn ifused ifnused output define undefine defarray ifdef "
    "ifndef macro struct dc dz db dm dw ds dd defb defw defs defd defm endmod "
    "endmodule endmap rept dup disp phase ent unphase dephase page slot "
    "encoding labelslist bplist setbp endif endt endm edup endr ends device "
    "mmu savenex"
).split()
# Directives that would start processes or touch files outside the scratch
# directory are left out of the soup; the unsupported ones are still named.
SAFE_DIRECTIVES = [d for d in DIRECTIVES if d not in ("shellexec",)]

REGISTERS = (
    "a b c d e h l i r f af af' bc de hl sp ix iy ixh ixl iyh iyl xh xl yh yl "
    "hx lx hy ly ix+ iy- (hl) (bc) (de) (sp) (c) (ix) (iy) (ix+5) (iy-3) "
    "(ix+127) (iy-128) (ix+200) (ix-129) [hl] [ix+1] nz z nc po pe p m"
).split()

WORD_OPS = "not low high shl shr mod and or xor NOT LOW HIGH SHL SHR MOD AND OR XOR".split()

OPERATORS = (
    "+ - * / % << >> >>> < > <= >= == = != & && | || ^ ~ ! <? >? ? , ( ) [ ] "
    "{ } $ $$ # ## @ . .. ' \" ; // /* */ \\ : ::"
).split()

LABEL_WORDS = "EQU equ DEFL defl FIELD field = #".split()

def load_instructions():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "z80",
                        "instructions.txt")
    try:
        with open(path) as f:
            rows = [line.split("|")[0].strip() for line in f]
    except OSError:
        return []
    return [row for row in rows if row and not row.startswith(("#", "@"))]


INSTRUCTIONS = load_instructions()

NAMES = "loop start end_ x _a lbl Label main data .loc .l2 @glob @.x mod1.x ?q".split()


class Gen:
    def __init__(self, rnd, dirname):
        self.r = rnd
        self.dir = dirname
        self.includes = []  # names another file may include
        self.clean = False  # mostly well-formed statements

    # --- small pieces -----------------------------------------------------
    def case(self, word):
        k = self.r.random()
        if k < 0.45:
            return word
        if k < 0.85:
            return word.upper()
        if k < 0.93:
            return "." + word
        return "".join(c.upper() if self.r.random() < 0.5 else c for c in word)

    def number(self):
        r = self.r
        k = r.randrange(16)
        v = r.choice([0, 1, 2, 7, 8, 127, 128, 255, 256, 0x7FFF, 0x8000, 0xFFFF, 0x10000,
                      0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, r.randrange(1 << 16),
                      r.randrange(1 << 33), r.randrange(1 << 70)])
        if k == 0:
            return "#%X" % v
        if k == 1:
            return "$%x" % v
        if k == 2:
            return "0x%X" % v
        if k == 3:
            return "%" + bin(v)[2:]
        if k == 4:
            return "0%Xh" % v
        if k == 5:
            return bin(v)[2:] + "b"
        if k == 6:
            return "%oq" % v
        if k == 7:
            return "%do" % v  # decimal digits read as octal: 8 and 9 are not in base
        if k == 8:
            return r.choice(["0x", "%", "#", "$", "12G", "19b", "0FFFFFFFFh", "#F00000000",
                             "#123456789", "99999999999999999999999", "0b", "0h", "1d"])
        if k == 9:
            return "9" * r.randrange(1, 60)
        if k == 10:
            return "#" + "F" * r.randrange(1, 40)
        if k == 11:
            return "-%d" % v
        return "%d" % v

    def charconst(self):
        r = self.r
        body = "".join(r.choice(["a", "B", "\\n", "\\q", "\\", "\\'", '\\"', ":", ";",
                                 "\x80", "\xff", " ", "'", '"', "\\0"])
                       for _ in range(r.randrange(0, 7)))
        q = r.choice(["'", '"'])
        if r.random() < 0.15:
            return q + body  # unterminated
        return q + body + q

    def label_name(self):
        r = self.r
        k = r.randrange(10)
        if k == 0:
            return str(r.randrange(0, 12))
        if k == 1:
            return "".join(r.choice("abcXYZ_.@0123456789") for _ in range(r.randrange(1, 10)))
        if k == 2:
            return "L" * r.randrange(60, 300)
        if k == 3:
            return r.choice(MNEMONICS + DIRECTIVES)
        if k == 4:
            return ".".join(r.choice(NAMES).strip(".@") for _ in range(r.randrange(2, 6)))
        return r.choice(NAMES)

    def label_ref(self):
        r = self.r
        k = r.randrange(8)
        if k == 0:
            return "%d%s" % (r.randrange(0, 12), r.choice("bBfF"))
        if k == 1:
            return "$"
        if k == 2:
            return "$$"
        return self.label_name()

    def primary(self, depth):
        r = self.r
        k = r.randrange(10)
        if k < 3:
            return self.number()
        if k < 5:
            return self.label_ref()
        if k == 5:
            return self.charconst()
        if k == 6 and depth < 6:
            o, c = r.choice([("(", ")"), ("{", "}"), ("[", "]"), ("(", ""), ("", ")")])
            return o + self.expr(depth + 1) + c
        if k == 7:
            return r.choice(["!", "~", "-", "+", "not ", "low ", "high "]) + self.primary(depth + 1)
        if k == 8:
            return r.choice(REGISTERS)
        return r.choice(OPERATORS)

    def expr(self, depth=0):
        r = self.r
        parts = [self.primary(depth)]
        for _ in range(r.randrange(0, 4)):
            op = r.choice(OPERATORS[:24] + WORD_OPS)
            if op.isalpha():
                op = " " + op + " "
            parts.append(op)
            parts.append(self.primary(depth))
        return "".join(parts)

    def deep(self):
        r = self.r
        n = r.choice([50, 200, 500, 700, 1000, 1020, 2000])
        k = r.randrange(4)
        if k == 0:
            return "(" * n + "1" + ")" * n
        if k == 1:
            return "-" * n + "1"
        if k == 2:
            return "not " * (n // 4) + "1"
        return "(" * n + "1"

    # --- statements ---------------------------------------------------------
    def operands(self):
        r = self.r
        n = r.choice([0, 1, 1, 2, 2, 2, 3, 5])
        items = []
        for _ in range(n):
            k = r.randrange(6)
            if k < 2:
                items.append(r.choice(REGISTERS))
            elif k < 5:
                items.append(self.expr())
            else:
                items.append(self.charconst())
        sep = r.choice([",", ",", ", ", " ,", ",,", " "])
        return sep.join(items)

    def clean_operand(self):
        r = self.r
        k = r.randrange(6)
        if k < 3:
            return r.choice(REGISTERS)
        if k < 5:
            return r.choice([str(r.randrange(-300, 70000)), "#%X" % r.randrange(65536),
                             self.label_ref(), "$+%d" % r.randrange(-130, 130),
                             "(%s)" % r.choice(["ix", "iy"]) + "+%d" % r.randrange(-130, 130)])
        return r.choice(["(#%X)" % r.randrange(65536), "(lbl)", "(ix%+d)" % r.randrange(-130, 130),
                         "'a'", "low lbl", "high $"])

    def real_instruction(self):
        """A statement from the instruction table, its numbers sometimes replaced."""
        r = self.r
        text = r.choice(INSTRUCTIONS)
        if r.random() < 0.5:
            text = re.sub(r"(?<![A-Za-z_])(#?[0-9][0-9A-Fa-fh]*)", lambda m: r.choice(
                [m.group(1), self.number(), self.label_ref(), str(r.randrange(-200, 300))]), text)
        return text

    def clean_statement(self):
        r = self.r
        if INSTRUCTIONS and r.random() < 0.5:
            return self.real_instruction()
        if r.random() < 0.8:
            ops = [self.clean_operand() for _ in range(r.choice([0, 1, 2, 2, 2, 3]))]
            return r.choice(MNEMONICS) + " " + ",".join(ops)
        return self.directive()

    def statement(self):
        r = self.r
        if self.clean:
            return self.clean_statement()
        k = r.randrange(100)
        if k < 40:
            return self.case(r.choice(MNEMONICS)) + " " + self.operands()
        if k < 60:
            return self.directive()
        if k < 66:
            # Huge counts only make the run slow, so they are rare.
            count = r.choice([str(r.randrange(0, 5)), "(%d)" % r.randrange(-2, 4), "(-1)", "(1+1)",
                              str(r.choice([1, 2, 3, 300]))])
            if r.random() < 0.03:
                count = "(" + self.expr() + ")"
            return "." + count + " " + self.statement()
        if k < 69:
            return "##" + r.choice(["", " 8", " 0", " 3", " " + self.expr()])
        if k < 72:
            return r.choice(["/*", "*/", "/* x */", "// c", "; c", "/* /* */"])
        if k < 80:
            return " ".join(self.token() for _ in range(r.randrange(1, 8)))
        if k < 84:
            return self.case(r.choice(MNEMONICS)) + " " + self.deep()
        if k < 90:
            return "@" + self.label_name() if r.random() < 0.3 else self.label_name()
        return self.case(r.choice(["ex", "EX"])) + " af,af'" + r.choice(["", " : nop", "'"])

    def token(self):
        r = self.r
        return r.choice([
            lambda: r.choice(MNEMONICS),
            lambda: r.choice(SAFE_DIRECTIVES),
            lambda: r.choice(REGISTERS),
            lambda: r.choice(OPERATORS),
            lambda: r.choice(WORD_OPS),
            lambda: r.choice(LABEL_WORDS),
            self.number,
            self.charconst,
            self.label_name,
        ])()

    def filename(self):
        r = self.r
        name = r.choice(self.includes + ["missing.asm", "out.bin", "o2.bin", "<sub/inc0.asm>",
                                         "sub/inc0.asm", "", "sub", "/dev/null", "<>"]) if self.includes else "out.bin"
        k = r.randrange(5)
        if k == 0:
            return '"' + name + '"'
        if k == 1:
            return "<" + name + ">"
        if k == 2:
            return '"' + name
        return name

    def directive(self):
        r = self.r
        d = r.choice(SAFE_DIRECTIVES)
        w = self.case(d)
        if d == "include" and self.includes:
            return w + " " + self.filename()
        if d in ("output", "incbin", "binary", "insert", "savebin", "labelslist", "bplist",
                 "emptytrd", "savetrd", "savesna", "savetap", "savehob", "inchob", "inctrd",
                 "savez80", "savetzx", "save3dos"):
            out = r.choice(["out.bin", "o2.bin", "out.bin,a", "out.bin,r", "o2.bin,t", "x.trd",
                            "", '"q.bin"', "<o3.bin>", "o.bin,zz", '"unterminated'])
            return w + " " + out + r.choice(["", "," + self.expr()])
        if d in ("module",):
            return w + " " + r.choice(NAMES + ["", "a.b", "M" * 300, "1x", self.label_name()])
        if d in ("block", "ds", "defs"):
            return w + " " + r.choice(["10", "0", "-1", "100000", "0x7FFFFFFF", self.expr()]) + \
                r.choice(["", "," + self.expr()])
        if d in ("org", "disp", "phase", "textarea", "size", "fpos", "map", "align"):
            return w + " " + r.choice(["", "0", "#8000", "$", "-1", "0xFFFFFFFF", "65535",
                                       "65536", self.expr(), "+" + self.expr()])
        if d in ("db", "dm", "defb", "defm", "byte", "abyte", "abytec", "abytez", "dc", "dz",
                 "dw", "defw", "word", "dd", "defd", "dword", "d24"):
            n = r.choice([1, 2, 3, 5, 10, 127, 128, 129])
            items = ",".join(r.choice([self.expr(), self.number(), self.charconst(), '"' + "s" * r.randrange(0, 5) + '"', ""])
                             for _ in range(n))
            return w + " " + items
        return w + " " + self.operands()

    def label_field(self):
        r = self.r
        name = self.label_name()
        k = r.randrange(8)
        if k == 0:
            return name + ":"
        if k == 1:
            return name + " " + r.choice(LABEL_WORDS) + " " + self.expr()
        if k == 2:
            return name + "::"
        if k == 3:
            return name + r.choice(["=", " =", "= "]) + self.expr()
        return name

    def line(self):
        r = self.r
        k = r.randrange(20)
        if k == 0:
            return ""
        if k == 1:
            return self.label_field()
        parts = []
        if r.random() < 0.35:
            parts.append(self.label_field())
        stmts = [self.statement() for _ in range(r.choice([1, 1, 1, 2, 3, 6]))]
        body = r.choice([":", " : ", ":: ", " :"]).join(stmts)
        if not parts or r.random() < 0.7:
            body = r.choice([" ", "\t", "  ", "\x80", "\x01"]) + body
        parts.append(body)
        text = "".join(parts)
        if r.random() < 0.2:
            text += r.choice([" ; comment", " // c", " /* open", " */", " ; : ld a,b"])
        return text

    def eol(self):
        return self.r.choice(["\n"] * 8 + ["\r\n", "\r", "\n\r", "\r\r\n"])

    def noise(self, data):
        """Sprinkles NUL, high bytes, EOF marks and random bytes into a text."""
        r = self.r
        data = bytearray(data)
        for _ in range(r.choice([0, 0, 1, 3, 10])):
            if not data:
                break
            pos = r.randrange(len(data))
            b = r.choice([0, 0x1A, 0x80, 0xFF, 0xBF, 0xC0, r.randrange(256), ord(":"), ord("'"),
                          ord('"'), ord("\\"), 13, 10])
            if r.random() < 0.5:
                data[pos] = b
            else:
                data.insert(pos, b)
        return bytes(data)

    # --- whole files --------------------------------------------------------
    def soup(self, lines):
        out = []
        for _ in range(lines):
            out.append(self.line() + self.eol())
        if self.r.random() < 0.3 and out:
            out[-1] = out[-1].rstrip("\r\n")  # no line end at the end of the file
        return self.noise("".join(out).encode("latin-1"))

    def long_lines(self):
        r = self.r
        out = []
        for _ in range(r.randrange(1, 6)):
            n = r.choice([2040, 2045, 2046, 2047, 2048, 2100, 4095, 4096, 5000, 9000, 20000])
            k = r.randrange(6)
            if k == 0:
                s = " db " + ",".join(["1"] * (n // 2))
            elif k == 1:
                s = " db \"" + "x" * n + "\""
            elif k == 2:
                s = "L" * n + ": nop"
            elif k == 3:
                s = " ld a," + "(" * (n // 2) + "1" + ")" * (n // 2)
            elif k == 4:
                s = " nop" + " :nop" * (n // 5)
            else:
                s = " ; " + "c" * n
            out.append(s[:n] + self.eol())
        return self.noise("".join(out).encode("latin-1"))

    def many_labels(self):
        r = self.r
        n = r.choice([21843, 21844, 21845, 22000, 33000])
        style = r.randrange(3)
        out = []
        for i in range(n):
            if style == 0:
                out.append("l%d nop\n" % i)
            elif style == 1:
                out.append(" dw r%d\n" % i)  # references create placeholder entries
            else:
                out.append("%d nop\n" % (i % 10))
        return "".join(out).encode()

    def modules(self):
        r = self.r
        out = []
        depth = r.choice([5, 30, 100, 400])
        for i in range(depth):
            out.append(" module %s\n" % r.choice(["m%d" % i, "M" * r.randrange(1, 200), "x"]))
            out.append("lab%d nop\n.loc nop\n @glob%d nop\n jp lab%d\n" % (i, i, i))
        for i in range(depth + r.randrange(-2, 3)):
            out.append(" endmodule\n")
        out.append(" jp lab0\n")
        return "".join(out).encode()

    def blocks(self, budget=None, depth=0):
        """Nested IF, DUP, MACRO and STRUCT blocks with defines, macro calls,
        instances and block comments; closers are sometimes dropped, doubled
        or produced by a define."""
        r = self.r
        if budget is None:
            self.macros = getattr(self, "macros", [])
            self.structs = getattr(self, "structs", [])
            budget = [r.choice([10, 40, 150])]
        out = []

        def word(w):
            w = self.case(w)
            return "." + w if r.random() < 0.1 else w

        def close(w):
            k = r.random()
            if k < 0.05:
                return []
            if k < 0.08:
                return [" " + word(w), " " + word(w)]
            return [" " + word(w)]

        while budget[0] > 0:
            budget[0] -= 1
            k = r.randrange(14) if depth < 6 else 13
            if k == 0:
                out.append(" " + word(r.choice(["if", "ifn"])) + " " + r.choice(["0", "1", "$&1", self.expr(), "fwd"]))
                out += self.blocks(budget, depth + 1)
                if r.random() < 0.5:
                    out.append(" " + word("else"))
                    out += self.blocks(budget, depth + 1)
                out += close("endif")
            elif k == 1:
                out.append(" " + word(r.choice(["ifdef", "ifndef", "ifused", "ifnused"])) + " " +
                           r.choice(["D0", "D1", "ARR", "lab0", "", "_ERRORS", "1x"]))
                out += self.blocks(budget, depth + 1)
                out += close("endif")
            elif k == 2:
                out.append(" " + word(r.choice(["dup", "rept"])) + " " +
                           r.choice(["0", "1", "2", "3", "-1", "D1", "n", "fwd", ")", ""]))
                out += self.blocks(budget, depth + 1)
                out += close(r.choice(["edup", "endr", "endm"]))
            elif k == 3 and depth < 3:
                name = "mac%d" % r.randrange(6)
                self.macros.append(name)
                out.append(" " + word("macro") + " " + name + r.choice(["", " n", " n,m", " a,", " 1"]))
                out += self.blocks(budget, depth + 1)
                out += close("endm")
            elif k == 4 and self.macros:
                out.append(" " + r.choice(self.macros) + " " +
                           r.choice(["", "1", "1,2", "<1,2>,3", "<a!>b>", "D1", "n_n", "1,2,3", "<"]))
            elif k == 5:
                name = "st%d" % r.randrange(4)
                self.structs.append(name)
                out.append(" " + word("struct") + " " + name + r.choice(["", ", 2", ", fwd", ","]))
                for _ in range(r.randrange(6)):
                    out.append(r.choice(["", "m%d" % r.randrange(3), "1x", ".q"]) + "\t" +
                               r.choice(["byte 1", "word 300", "d24 -1", "dword", "block 3,1",
                                         "# 2", "## 4", "align 0", "align", "ds", ""] +
                                        self.structs) + r.choice(["", " junk", " ; c"]))
                out += close("ends")
            elif k == 6 and self.structs:
                out.append(r.choice(["", "inst%d" % r.randrange(5), ".li", "@g"]) + "\t" +
                           r.choice(self.structs) + " " +
                           r.choice(["", "1,2", "{1,{2}", "{1},{2,3}", "}", "1,2,3,4,5,6"]))
            elif k == 7:
                out.append(" " + word("define") + " " + r.choice(["D0", "D1", "CL", "SELF", "n"]) + " " +
                           r.choice(["1", "D0+1", "endif", "edup", "SELF", "D1 D1", ""]))
            elif k == 8:
                out.append(" " + word("defarray") + " ARR " + r.choice(["1,2,3", "<1,2>,3", "", "<1", "1,"]))
            elif k == 9:
                out.append(" " + word("undefine") + " " + r.choice(["D0", "D1", "*", "lab0", "", "nothing"]))
            elif k == 10:
                out.append(r.choice(["/*", "*/", " nop /* x", " */ nop", " db ARR[1]", " db ARR[9]",
                                     " db ARR", " ENDIF", " EDUP", " ENDS", " ENDM", " ELSE"]))
            elif k == 11:
                out.append(r.choice(["lab0", ".loc", "fwd equ 2", "@lab1"]) + "\t" + self.clean_statement())
            elif k == 12:
                out.append(" include " + self.filename() if self.includes else " nop")
            else:
                out.append(" " + self.clean_statement())
        return out

    def mutate(self, data):
        r = self.r
        data = bytearray(data)
        for _ in range(r.randrange(1, 20)):
            k = r.randrange(6)
            pos = r.randrange(len(data) + 1)
            if k == 0 and data:
                data[pos % len(data)] = r.randrange(256)
            elif k == 1:
                data[pos:pos] = self.token().encode("latin-1")
            elif k == 2 and data:
                end = min(len(data), pos + r.randrange(1, 40))
                del data[pos:end]
            elif k == 3 and data:
                a = r.randrange(len(data))
                chunk = data[a:a + r.randrange(1, 200)]
                data[pos:pos] = chunk
            elif k == 4:
                data[pos:pos] = (self.line() + self.eol()).encode("latin-1")
            else:
                data[pos:pos] = r.choice([b":", b"'", b'"', b"/*", b";", b"\x00", b"\xff",
                                          b"\r", b"(", b"##", b".3 "])
        return bytes(data)

    def write(self, name, data):
        path = os.path.join(self.dir, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)


def write_dict(path):
    """Token dictionary for a coverage-guided fuzzer."""
    words = set(MNEMONICS + DIRECTIVES + REGISTERS + WORD_OPS + OPERATORS + LABEL_WORDS)
    words |= {w.upper() for w in MNEMONICS + DIRECTIVES}
    words |= {"." + w for w in DIRECTIVES}
    words |= {"1b", "1f", "#FFFF", "0x", "%101", "0FFh", "\\n", "\r\n", " include self.asm",
              " include main.asm", "inc0.asm", "<sub/inc0.asm>", "endmodule", ".3 ", "@"}
    with open(path, "w") as f:
        for i, w in enumerate(sorted(words)):
            esc = "".join(c if 32 <= ord(c) < 127 and c not in '"\\' else "\\x%02x" % ord(c) for c in w)
            f.write('t%d="%s"\n' % (i, esc))


def main():
    if sys.argv[1] == "--dict":
        write_dict(sys.argv[2])
        return
    seed = int(sys.argv[1])
    outdir = sys.argv[2]
    seeds = sys.argv[3:]
    r = random.Random(seed)
    g = Gen(r, outdir)
    os.makedirs(outdir, exist_ok=True)

    # Include targets are named first so that every file can refer to them.
    ninc = r.choice([0, 0, 1, 2, 4])
    if ninc:
        g.includes = ["inc%d.asm" % i for i in range(ninc)] + ["self.asm", "main.asm", "sub/inc0.asm"]

    mode = r.randrange(100)
    g.clean = r.random() < 0.4
    if mode < 45:
        main_data = g.soup(r.choice([1, 5, 20, 60, 200]))
    elif mode < 65 and seeds:
        with open(r.choice(seeds), "rb") as f:
            main_data = g.mutate(f.read())
    elif mode < 73:
        main_data = bytes(r.randrange(256) for _ in range(r.choice([1, 16, 300, 5000])))
    elif mode < 80:
        main_data = g.long_lines()
    elif mode < 82:
        main_data = g.many_labels()
    elif mode < 86:
        main_data = g.modules() + g.soup(20)
    elif mode < 94:
        main_data = ("\n".join(g.blocks()) + g.eol()).encode("latin-1")
    else:
        main_data = g.soup(10)
        pre = b"".join(b" include %s\n" % n.encode() for n in r.sample(g.includes, min(3, len(g.includes))))
        main_data = pre + main_data
    g.write("main.asm", main_data)

    if ninc:
        for i in range(ninc):
            body = g.soup(r.choice([3, 10, 40]))
            if i + 1 < ninc and r.random() < 0.6:
                body = b" include inc%d.asm\n" % (i + 1) + body
            g.write("inc%d.asm" % i, body)
        g.write("self.asm", b" nop\n include self.asm\n nop\n")
        g.write("sub/inc0.asm", g.soup(5) + b'\n include "../inc0.asm"\n')


if __name__ == "__main__":
    main()
