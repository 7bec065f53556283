#!/usr/bin/env python3
"""Deterministic generator of large Z80 programs for the benchmark.

One abstract program is built from a seed and a line count, then written in
several dialects that must all assemble to the same bytes:

  brimvex.asm            plain Brimvex source (one file)
  macro/main.asm         the same program written with macros, DUP, .N,
                         IF/ELSE, DEFINE and INCLUDE (Brimvex only)
  gnu.s + gnu.ld         GNU as for Z80, linked by a script (one section a bank)
  sdcc.s + sdcc.lk       sdasz80, linked by sdldz80 (one area a bank)
  pasmo.asm              pasmo (slices/ holds one file per paged bank, see below)
  z80asm.asm             z80asm
  meta.json              line counts, names, banks, expected output size

Layout: a common unit of 16 KB at #8000 followed by paged banks of 16 KB,
each assembled at #C000 (a 128K-style layout; at large sizes there are more
banks than a real 128K machine has).  Every unit is padded to exactly 16 KB,
so the raw output is 16 KB times the number of units.  A paged bank calls the
common unit and itself only; the common unit reaches a bank through the jump
table at the bank's start (EQU'd addresses), as real paged code does.  That
keeps every bank assemblable together with the common unit alone, which is
how pasmo is checked: pasmo keeps a 64 KB image, so its output of the whole
program holds only the last bank at #C000; slices/slice_K.asm (header, common
unit, bank K) let each bank be checked on its own.

The label table of Brimvex holds 21 844 names, `.local` labels included
(each is stored under its parent); numbered labels (1B/1F) are not stored
there.  Subroutines are long enough and carry few names, and loops and skips
use numbered labels, so that a million lines stay under 20 000 names.

Kinds (--kind): main (the program above), numlabels (every local jump uses a
numbered label), macros (a thousand macros, each called through the
program), defines (a thousand defines used as operands), includes (the
program split over a tree of included files, 20 levels deep).  The last four
are written for Brimvex (brimvex.asm is then the feature form) and as the
plain GNU as equivalent that must give the same bytes.
"""

import argparse
import json
import os
import random
import sys

UNIT_SIZE = 0x4000
COMMON_BASE = 0x8000
PAGED_BASE = 0xC000
JT_ENTRIES = 4          # jump table entries at the start of each paged bank
MAX_NAMES = 21000       # stay clearly below the label table's 21 844 entries
DIALECTS = ("brimvex", "macro", "gnu", "sdcc", "pasmo", "z80asm")

# ---------------------------------------------------------------- expressions
# ('n', value, style)  number; style 'd' decimal or 'h' hexadecimal
# ('s', name)          EQU constant or label (address) by name
# ('loc', parent, nm)  `.local` label reference
# ('pc',)              the current address
# ('op', op, a, b)     binary operation: + - * / << >> & |
# ('def', name, node)  a define in the macro forms, its value elsewhere
# ('arg', name)        a macro argument (only inside macro bodies)


def N(v, style="d"):
    return ("n", v, style)


def S(name):
    return ("s", name)


def OP(op, a, b):
    return ("op", op, a, b)


def hexdigits(v, width):
    return "%0*X" % (width, v)


def render_number(node, dialect):
    v, style = node[1], node[2]
    if v < 0:
        return "-" + render_number(("n", -v, style), dialect)
    if style == "d":
        return str(v)
    width = 2 if v < 0x100 else 4
    if dialect in ("brimvex", "macro"):
        # Brimvex sources mix the notations; the choice is part of the program.
        form = v % 3
        if form == 0:
            return "#" + hexdigits(v, width)
        if form == 1:
            return "0x" + hexdigits(v, width)
        return "0" + hexdigits(v, width) + "h"
    return "0x" + hexdigits(v, width)


def render_expr(node, dialect, top=True):
    kind = node[0]
    if kind == "n":
        return render_number(node, dialect)
    if kind == "s":
        return node[1]
    if kind == "loc":
        if dialect in ("brimvex", "macro"):
            return "." + node[2]
        return node[1] + "_" + node[2]
    if kind == "pc":
        return "." if dialect in ("gnu", "sdcc") else "$"
    if kind == "def":
        if dialect == "macro":
            return node[1]
        return render_expr(node[2], dialect, top)
    if kind == "arg":
        return node[1]
    if kind == "op":
        text = "%s %s %s" % (render_expr(node[2], dialect, False), node[1],
                             render_expr(node[3], dialect, False))
        return text if top else "(" + text + ")"
    raise ValueError(node)


def subst_args(node, args):
    """Replaces macro arguments in an expression or operand tree."""
    if isinstance(node, tuple):
        if node and node[0] == "arg":
            return args[node[1]]
        return tuple(subst_args(x, args) for x in node)
    if isinstance(node, list):
        return [subst_args(x, args) for x in node]
    if isinstance(node, dict):
        return {k: subst_args(v, args) for k, v in node.items()}
    return node


# ------------------------------------------------------------------- operands
# ('r', text)        register, pair or condition
# ('imm', expr)      immediate value
# ('mem', expr)      (address)
# ('ind', reg)       (hl), (bc), (de), (sp), (c)
# ('idx', reg, e)    (ix+e) / (iy+e)
# ('port', expr)     (n) of IN/OUT
# ('tgt', ref)       jump or call target: ('g', name), ('l', parent, name),
#                    ('nb', number, uid), ('nf', number, uid), ('e', expr)
# ('lit', text)      written as is in every dialect (bit numbers, IM, RST)

R8 = ("a", "b", "c", "d", "e", "h", "l")
ALU = ("add", "adc", "sub", "sbc", "and", "or", "xor", "cp")
CB = ("rlc", "rrc", "rl", "rr", "sla", "sra", "srl")
ONE_BYTE = {"nop", "rlca", "rrca", "rla", "rra", "cpl", "scf", "ccf", "daa",
            "exx", "di", "ei", "halt"}
ED_NONE = {"neg", "ldir", "lddr", "ldi", "ldd", "cpir", "cpi", "rld", "rrd",
           "reti", "retn"}


def r(x):
    return ("r", x)


def imm(e):
    return ("imm", e)


def tgt(ref):
    return ("tgt", ref)


def insn_size(mn, ops):
    kinds = [o[0] for o in ops]
    regs = [o[1] if o[0] == "r" else None for o in ops]
    idx = "idx" in kinds
    if mn in ONE_BYTE:
        return 1
    if mn in ED_NONE:
        return 2
    if mn == "ld":
        a, b = ops
        if a[0] == "idx":
            return 4 if b[0] == "imm" else 3
        if b[0] == "idx":
            return 3
        if a[0] == "r" and a[1] in ("ix", "iy"):
            return 4
        if a[0] == "r" and a[1] in ("bc", "de", "hl", "sp"):
            if b[0] == "imm":
                return 3
            if b[0] == "mem":
                return 3 if a[1] == "hl" else 4
            if b[0] == "r":          # ld sp,hl
                return 1
        if a[0] == "mem":
            if b[1] in ("a", "hl"):
                return 3
            return 4
        if b[0] == "mem":
            return 3                 # ld a,(nn)
        if b[0] == "imm":
            return 2                 # ld r,n / ld (hl),n
        return 1                     # registers, (hl), (bc), (de)
    if mn in ALU:
        if len(ops) == 2 and ops[0] == r("hl"):
            return 1 if mn == "add" else 2
        if len(ops) == 2 and ops[0][0] == "r" and ops[0][1] in ("ix", "iy"):
            return 2
        src = ops[-1]
        if src[0] == "idx":
            return 3
        if src[0] == "imm":
            return 2
        return 1
    if mn in ("inc", "dec"):
        o = ops[0]
        if o[0] == "idx":
            return 3
        if o[0] == "r" and o[1] in ("ix", "iy"):
            return 2
        return 1
    if mn in ("push", "pop"):
        return 2 if regs[0] in ("ix", "iy") else 1
    if mn in ("jp", "call"):
        if ops[-1][0] == "ind":
            return 1
        return 3
    if mn in ("jr", "djnz"):
        return 2
    if mn in ("ret", "rst"):
        return 1
    if mn in CB or mn in ("bit", "set", "res"):
        return 4 if idx else 2
    if mn == "ex":
        return 1
    if mn == "im":
        return 2
    if mn in ("in", "out"):
        return 2
    raise ValueError((mn, ops))


def render_operand(o, dialect, mn):
    k = o[0]
    if k == "r" or k == "lit":
        return o[1]
    if k == "imm":
        text = render_expr(o[1], dialect)
        return "#" + text if dialect == "sdcc" else text
    if k in ("mem", "port"):
        return "(" + render_expr(o[1], dialect) + ")"
    if k == "ind":
        return "(" + o[1] + ")"
    if k == "idx":
        e = o[2]
        if dialect == "sdcc":
            return render_expr(e, dialect) + "(" + o[1] + ")"
        if e[0] == "n" and e[1] < 0:
            return "(%s-%s)" % (o[1], render_number(("n", -e[1], e[2]), dialect))
        return "(%s+%s)" % (o[1], render_expr(e, dialect))
    if k == "tgt":
        ref = o[1]
        if ref[0] == "g":
            return ref[1]
        if ref[0] == "l":
            return render_expr(("loc", ref[1], ref[2]), dialect)
        if ref[0] in ("nb", "nf"):
            if dialect in ("brimvex", "macro"):
                return "%d%s" % (ref[1], "B" if ref[0] == "nb" else "F")
            if dialect == "gnu":
                return "%d%s" % (ref[1], "b" if ref[0] == "nb" else "f")
            return "nl_%d" % ref[2]
        if ref[0] == "e":
            return render_expr(ref[1], dialect)
    raise ValueError(o)


# ---------------------------------------------------------------- program IR
# A line is a dict: {'t': kind, ...}; kinds:
#   blank, comment(text), equ(name, expr), org(unit), label(name),
#   local(parent, name), num(n, uid), ins(mn, ops), db(items), dw(exprs),
#   ds(n), end
# and, for the macro forms: rep(n, line), dup(n, lines), mac(name, args,
#   lines), cond(flag, then, else), include(file)
# Any line may carry 'lab' (a label line dict put in the label field) and
# 'cmt' (a trailing comment).

def ins(mn, *ops, **kw):
    d = {"t": "ins", "mn": mn, "ops": list(ops)}
    d.update(kw)
    return d


def line_size(ln):
    t = ln["t"]
    if t == "ins":
        return insn_size(ln["mn"], ln["ops"])
    if t == "db":
        return sum(len(x[1]) if x[0] == "str" else 1 for x in ln["items"])
    if t == "dw":
        return 2 * len(ln["exprs"])
    if t == "ds":
        return ln["n"]
    if t == "rep":
        return ln["n"] * line_size(ln["line"])
    if t == "dup":
        return ln["n"] * sum(line_size(x) for x in ln["lines"])
    if t == "mac":
        return sum(line_size(x) for x in ln["lines"])
    if t == "cond":
        return sum(line_size(x) for x in ln["then"])
    return 0


WORDS_VERB = ("draw", "clear", "move", "init", "update", "scan", "play",
              "print", "wait", "check", "copy", "fill", "set", "get", "calc",
              "test", "load", "save", "mix", "shift")
WORDS_OBJ = ("sprite", "score", "map", "tile", "enemy", "player", "sound",
             "attr", "keys", "font", "bullet", "level", "row", "col", "screen",
             "buffer", "timer", "menu", "text", "frame")
LOCAL_NAMES = ("loop", "next", "skip", "again", "outer", "inner")
COMMENTS = ("next row", "save pointer", "restore state", "one more time",
            "clip to screen", "attribute byte", "advance the pointer",
            "count down", "skip if zero", "border colour", "frame counter",
            "carry into high byte", "wait for the beam", "table entry",
            "x is in the low byte", "keep the flags for the caller",
            "HL points at the next screen line", "no carry: still inside",
            "de = destination in the buffer", "one frame of animation")


class Header:
    """The EQU header: named constants with expressions over each other."""

    def __init__(self, rng):
        self.lines = []
        self.bytes = []      # (name, value) of constants 0..255
        self.words = []      # (name, value) of address constants
        self.offsets = []    # (name, value) structure offsets 0..15
        self.vars = []       # (name, value) variable addresses
        self.rng = rng
        self.values = {}

    def equ(self, name, expr, kind):
        value = evaluate(expr, self.values)
        assert 0 <= value <= 0xFFFF, (name, value)
        self.values[name] = value
        self.lines.append({"t": "equ", "name": name, "expr": expr})
        getattr(self, kind).append((name, value))
        return S(name)

    def build(self):
        rng = self.rng
        self.lines.append({"t": "comment", "text": "screen, system and ports"})
        scr = self.equ("SCREEN", N(0x4000, "h"), "words")
        self.equ("SCR_LEN", N(6144), "words")
        attrs = self.equ("ATTRS", OP("+", scr, S("SCR_LEN")), "words")
        self.equ("ATTR_LEN", OP("*", N(32), N(24)), "words")
        self.equ("ATTR_END", OP("+", attrs, S("ATTR_LEN")), "words")
        self.equ("ROW_BYTES", N(32), "bytes")
        self.equ("CHAR_ROW", OP("*", S("ROW_BYTES"), N(8)), "words")
        self.equ("ULA_PORT", N(0xFE, "h"), "bytes")
        self.equ("PORT_7FFD", N(0x7FFD, "h"), "words")
        self.equ("PAGE_ROM", N(0x10, "h"), "bytes")
        self.equ("STACK_TOP", N(0xBFF0, "h"), "words")
        self.equ("BANK_JT", N(PAGED_BASE, "h"), "words")
        self.equ("INK_MASK", OP("-", OP("<<", N(1), N(3)), N(1)), "bytes")
        self.equ("PAPER_MASK", OP("<<", S("INK_MASK"), N(3)), "bytes")
        self.equ("BRIGHT", OP("<<", N(1), N(6)), "bytes")
        self.equ("FLASH", OP("<<", N(1), N(7)), "bytes")
        self.equ("USE_SOUND", N(1), "bytes")
        self.equ("USE_DEBUG", N(0), "bytes")
        self.lines.append({"t": "blank"})
        self.lines.append({"t": "comment", "text": "object structure"})
        prev = None
        for i, nm in enumerate(("OBJ_X", "OBJ_Y", "OBJ_DX", "OBJ_DY",
                                "OBJ_FRAME", "OBJ_FLAGS", "OBJ_TIMER",
                                "OBJ_SPR")):
            expr = N(0) if prev is None else OP("+", prev, N(1 if i != 7 else 2))
            prev = self.equ(nm, expr, "offsets")
        self.equ("OBJ_SIZE", OP("+", prev, N(2)), "bytes")
        self.equ("OBJ_COUNT", N(12), "bytes")
        self.equ("OBJ_TABLE", N(0x5E00, "h"), "words")
        self.equ("OBJ_END", OP("+", S("OBJ_TABLE"),
                               OP("*", S("OBJ_SIZE"), S("OBJ_COUNT"))), "words")
        self.lines.append({"t": "blank"})
        self.lines.append({"t": "comment", "text": "variables"})
        base = self.equ("VARS", N(0x5B00, "h"), "words")
        for i in range(24):
            nm = "VAR_%s%d" % (rng.choice(WORDS_OBJ).upper(), i)
            self.equ(nm, OP("+", base, N(2 * i)), "vars")
        self.lines.append({"t": "blank"})
        self.lines.append({"t": "comment", "text": "graphics"})
        self.equ("GFX_BASE", N(0x6000, "h"), "words")
        self.equ("SPR_H", N(16), "bytes")
        self.equ("SPR_SIZE", OP("*", S("SPR_H"), N(2 * 3)), "bytes")
        for i in range(16):
            nm = "SPR_%s%d" % (rng.choice(WORDS_OBJ).upper(), i)
            self.equ(nm, OP("+", S("GFX_BASE"), OP("*", N(i), S("SPR_SIZE"))),
                     "words")
        for i in range(16):
            nm = "COL_%d" % i
            ink, paper = rng.randrange(8), rng.randrange(8)
            self.equ(nm, OP("|", OP("<<", N(paper), N(3)), N(ink)), "bytes")
        self.lines.append({"t": "blank"})


def evaluate(node, values):
    k = node[0]
    if k == "n":
        return node[1]
    if k == "s":
        return values[node[1]]
    if k == "def":
        return evaluate(node[2], values)
    if k == "op":
        a, b = evaluate(node[2], values), evaluate(node[3], values)
        op = node[1]
        v = {"+": lambda: a + b, "-": lambda: a - b, "*": lambda: a * b,
             "/": lambda: a // b, "<<": lambda: a << b, ">>": lambda: a >> b,
             "&": lambda: a & b, "|": lambda: a | b}[op]()
        assert 0 <= v <= 0xFFFF, node
        return v
    raise ValueError(node)


class Generator:
    def __init__(self, lines, seed, kind):
        self.target = lines
        self.kind = kind
        self.rng = random.Random("%s:%d:%d" % (kind, seed, lines))
        self.header = Header(self.rng)
        self.header.build()
        self.units = []
        self.names = set(name for name, _ in self.all_header_names())
        self.uid = 0
        self.count = 0          # Brimvex lines of the plain form so far
        self.defines = []       # (name, value node) for the macro forms
        self.macros = []        # macro definitions for the macro forms
        self.defs_used = {}
        if kind in ("main", "numlabels", "includes"):
            self.make_macros(6, standard=True)
            self.make_defines(8)
        elif kind == "macros":
            self.make_macros(1000, standard=False)
        elif kind == "defines":
            self.make_defines(1000)

    def all_header_names(self):
        h = self.header
        return h.bytes + h.words + h.offsets + h.vars

    # -------------------------------------------------- building blocks
    def new_name(self, name):
        assert name not in self.names, name
        self.names.add(name)
        return name

    def byte_expr(self, lo=0, hi=255):
        """A byte value as a random expression over the header; (node, value)."""
        rng, h = self.rng, self.header
        for _ in range(20):
            c = rng.random()
            if c < 0.30:
                v = rng.randint(lo, hi)
                node, val = N(v, "h" if rng.random() < 0.4 else "d"), v
            elif c < 0.45:
                node, val = self.pick_define(lo, hi)
                if node is None:
                    continue
            elif c < 0.65:
                name, val = rng.choice(h.bytes)
                node = S(name)
            elif c < 0.8:
                name, v = rng.choice(h.bytes)
                k = rng.randint(1, 9)
                node, val = OP("+", S(name), N(k)), v + k
            elif c < 0.9:
                name, v = rng.choice(h.words)
                node, val = OP(">>", S(name), N(8)), v >> 8
            else:
                name, v = rng.choice(h.words)
                node, val = OP("&", S(name), N(0xFF, "h")), v & 0xFF
            if lo <= val <= hi:
                return node, val
        v = rng.randint(lo, hi)
        return N(v), v

    def word_expr(self):
        rng, h = self.rng, self.header
        c = rng.random()
        if c < 0.25:
            return N(rng.randint(0, 0xFFFF), "h")
        if c < 0.5:
            return S(rng.choice(h.words)[0])
        if c < 0.75:
            name, v = rng.choice(h.words)
            k = rng.randint(1, min(0xFFFF - v, 255)) if v < 0xFFFF else 0
            return OP("+", S(name), N(k))
        name, v = rng.choice(h.words)
        k = rng.randint(1, 7)
        if v + 32 * k <= 0xFFFF:
            return OP("+", S(name), OP("*", S("ROW_BYTES"), N(k)))
        return S(name)

    def disp_expr(self):
        rng = self.rng
        c = rng.random()
        if c < 0.6:
            name, _ = rng.choice(self.header.offsets)
            return S(name)
        if c < 0.75:
            name, v = rng.choice(self.header.offsets)
            return OP("+", S(name), N(rng.randint(1, 8)))
        return N(rng.randint(-8, 24))

    def pick_define(self, lo, hi):
        cands = [(n, v) for n, v in self.defines if lo <= v[1] <= hi]
        if not cands:
            return None, None
        name, node = self.rng.choice(cands)
        return ("def", name, node), node[1]

    def make_defines(self, count):
        for i in range(count):
            v = self.rng.randint(0, 255)
            self.defines.append(("D_%s%d" % (self.rng.choice(WORDS_OBJ).upper(), i),
                                 N(v, "h" if i % 2 else "d")))

    # ------------------------------------------------------------ macros
    def make_macros(self, count, standard):
        """Macro templates: name, formal names, body lines over ('arg', ..)."""
        A = lambda n: ("arg", n)
        if standard:
            self.macros = [
                ("border", ["col"],
                 [ins("ld", r("a"), imm(A("col"))),
                  ins("out", ("port", S("ULA_PORT")), r("a"))]),
                ("setattr", ["addr", "val"],
                 [ins("ld", r("hl"), imm(A("addr"))),
                  ins("ld", ("ind", "hl"), imm(A("val")))]),
                ("copyblk", ["src", "dst", "len"],
                 [ins("ld", r("hl"), imm(A("src"))),
                  ins("ld", r("de"), imm(A("dst"))),
                  ins("ld", r("bc"), imm(A("len"))),
                  ins("ldir")]),
                ("addhla", [],
                 [ins("add", r("a"), r("l")), ins("ld", r("l"), r("a")),
                  ins("adc", r("a"), r("h")), ins("sub", r("l")),
                  ins("ld", r("h"), r("a"))]),
                ("objget", ["ofs"],
                 [ins("ld", r("a"), ("idx", "ix", A("ofs"))),
                  ins("or", r("a"))]),
                ("pause", ["n"],
                 [ins("ld", r("b"), imm(A("n"))),
                  {"t": "num", "n": 9, "uid": None,
                   "lab_for": ins("djnz", tgt(("nb", 9, None)))}]),
            ]
            return
        self.macros = []
        for i in range(count):
            body = []
            formals = ["p%d" % j for j in range(self.rng.randint(0, 2))]
            for _ in range(self.rng.randint(3, 6)):
                body.append(self.simple_insn(allow_args=formals))
            self.macros.append(("m%d_%s" % (i, self.rng.choice(WORDS_VERB)),
                                formals, body))

    def macro_call(self):
        """A call of a random macro: the 'mac' line with its expansion."""
        name, formals, body = self.rng.choice(self.macros)
        args = {}
        for f in formals:
            if f in ("addr", "src", "dst"):
                args[f] = self.word_expr()
            elif f == "len":
                args[f] = N(self.rng.randint(1, 600))
            elif f == "ofs":
                # the body writes (ix+ofs): no negative literal here
                args[f] = S(self.rng.choice(self.header.offsets)[0])
            elif f == "n":
                args[f] = self.byte_expr(1, 255)[0]
            else:
                args[f] = self.byte_expr()[0]
        lines = []
        for b in body:
            if b["t"] == "num":
                # pause: a numbered label inside the body, on its djnz
                uid = self.next_uid()
                d = dict(b["lab_for"])
                d["ops"] = [tgt(("nb", 9, uid))]
                d["lab"] = {"t": "num", "n": 9, "uid": uid}
                lines.append(d)
            else:
                lines.append(subst_args(b, args))
        return {"t": "mac", "name": name, "args": [args[f] for f in formals],
                "lines": lines, "n_lines": 1}

    def next_uid(self):
        self.uid += 1
        return self.uid

    # ------------------------------------------------------ instructions
    def simple_insn(self, allow_args=()):
        """One instruction without jumps."""
        rng = self.rng
        c = rng.random()
        arg = (lambda: ("arg", rng.choice(allow_args))) if allow_args else None
        if c < 0.16:
            d, s = rng.choice(R8), rng.choice(R8)
            return ins("ld", r(d), r(s))
        if c < 0.27:
            e = arg() if arg and rng.random() < 0.5 else self.byte_expr()[0]
            return ins("ld", r(rng.choice(R8)), imm(e))
        if c < 0.34:
            reg = rng.choice(("ix", "iy"))
            if rng.random() < 0.5:
                return ins("ld", r(rng.choice(R8[:5])), ("idx", reg, self.disp_expr()))
            if rng.random() < 0.5:
                return ins("ld", ("idx", reg, self.disp_expr()), r(rng.choice(R8[:5])))
            return ins("ld", ("idx", reg, self.disp_expr()), imm(self.byte_expr()[0]))
        if c < 0.42:
            mn = rng.choice(ALU)
            src = rng.random()
            if src < 0.4:
                op = r(rng.choice(R8))
            elif src < 0.7:
                op = imm(arg() if arg and rng.random() < 0.5 else self.byte_expr()[0])
            elif src < 0.85:
                op = ("ind", "hl")
            else:
                op = ("idx", rng.choice(("ix", "iy")), self.disp_expr())
            if mn in ("add", "adc", "sbc"):
                return ins(mn, r("a"), op)
            return ins(mn, op)
        if c < 0.50:
            pair = rng.choice(("bc", "de", "hl"))
            e = arg() if arg and rng.random() < 0.5 else self.word_expr()
            return ins("ld", r(pair), imm(e))
        if c < 0.55:
            name, _ = rng.choice(self.header.vars)
            form = rng.randrange(5)
            if form == 0:
                return ins("ld", r("a"), ("mem", S(name)))
            if form == 1:
                return ins("ld", ("mem", S(name)), r("a"))
            if form == 2:
                return ins("ld", r("hl"), ("mem", S(name)))
            if form == 3:
                return ins("ld", ("mem", S(name)), r("hl"))
            return ins("ld", r(rng.choice(("bc", "de"))), ("mem", S(name)))
        if c < 0.62:
            mn = rng.choice(("inc", "dec"))
            form = rng.random()
            if form < 0.5:
                return ins(mn, r(rng.choice(R8)))
            if form < 0.8:
                return ins(mn, r(rng.choice(("bc", "de", "hl"))))
            if form < 0.9:
                return ins(mn, ("ind", "hl"))
            return ins(mn, ("idx", rng.choice(("ix", "iy")), self.disp_expr()))
        if c < 0.67:
            mn = rng.choice(("bit", "set", "res"))
            b = ("lit", str(rng.randrange(8)))
            form = rng.random()
            if form < 0.5:
                return ins(mn, b, r(rng.choice(R8)))
            if form < 0.7:
                return ins(mn, b, ("ind", "hl"))
            return ins(mn, b, ("idx", rng.choice(("ix", "iy")), self.disp_expr()))
        if c < 0.71:
            mn = rng.choice(CB)
            return ins(mn, r(rng.choice(R8)) if rng.random() < 0.8 else ("ind", "hl"))
        if c < 0.76:
            return ins(rng.choice(("rlca", "rrca", "rla", "rra", "cpl", "scf",
                                   "ccf", "daa", "exx", "neg")))
        if c < 0.81:
            form = rng.randrange(4)
            if form == 0:
                return ins("add", r("hl"), r(rng.choice(("bc", "de", "hl", "sp"))))
            if form == 1:
                return ins(rng.choice(("adc", "sbc")), r("hl"),
                           r(rng.choice(("bc", "de", "hl", "sp"))))
            if form == 2:
                return ins("add", r(rng.choice(("ix", "iy"))),
                           r(rng.choice(("bc", "de", "sp"))))
            return ins("ex", r("de"), r("hl"))
        if c < 0.85:
            form = rng.randrange(4)
            if form == 0:
                return ins("ld", r("a"), ("ind", rng.choice(("bc", "de"))))
            if form == 1:
                return ins("ld", ("ind", rng.choice(("bc", "de"))), r("a"))
            if form == 2:
                return ins("ld", r(rng.choice(R8)), ("ind", "hl"))
            return ins("ld", ("ind", "hl"), r(rng.choice(R8)))
        if c < 0.89:
            form = rng.randrange(4)
            if form == 0:
                return ins("out", ("port", S("ULA_PORT")), r("a"))
            if form == 1:
                return ins("in", r("a"), ("port", N(0xFE, "h")))
            if form == 2:
                return ins("out", ("ind", "c"), r(rng.choice(("a", "b", "d", "e"))))
            return ins("in", r(rng.choice(("a", "b", "d", "e"))), ("ind", "c"))
        if c < 0.93:
            return ins(rng.choice(("ldir", "lddr", "ldi", "ldd", "cpir")))
        if c < 0.96:
            reg = rng.choice(("ix", "iy"))
            return ins("ld", r(reg), imm(self.word_expr()))
        k = rng.randrange(4)
        if k == 0:
            return ins("ex", ("ind", "sp"), r("hl"))
        if k == 1:
            return ins("ex", r("af"), r("af'"))
        return ins(rng.choice(("di", "ei")))

    # -------------------------------------------------------- subroutines
    def add(self, unit, ln, lines=1):
        unit["lines"].append(ln)
        unit["size"] += line_size(ln)
        self.count += lines

    def maybe_comment(self, ln):
        if self.rng.random() < 0.35:
            ln["cmt"] = self.rng.choice(COMMENTS)
        return ln

    def body_block(self, unit, budget):
        """A few straight instructions; returns them with their byte size."""
        out = []
        size = 0
        for _ in range(self.rng.randint(1, budget)):
            i = self.maybe_comment(self.simple_insn())
            out.append(i)
            size += line_size(i)
        return out, size

    def feature_line(self, unit):
        """Plain code that the macro forms write with .N, DUP, IF or a macro."""
        rng = self.rng
        c = rng.random()
        if self.kind == "macros" or (c < 0.35 and self.macros):
            return self.macro_call()
        if c < 0.55:
            one = rng.choice((ins("rrca"), ins("add", r("hl"), r("hl")),
                              ins("srl", r("a")), ins("inc", r("hl")),
                              ins("rla"), ins("nop")))
            return {"t": "rep", "n": rng.randint(2, 4), "line": one}
        if c < 0.75:
            lines = [self.simple_insn() for _ in range(rng.randint(2, 3))]
            return {"t": "dup", "n": rng.randint(2, 3), "lines": lines}
        flag = rng.choice(("USE_SOUND", "USE_DEBUG"))
        then = [self.simple_insn() for _ in range(rng.randint(1, 3))]
        other = [self.simple_insn() for _ in range(rng.randint(1, 3))]
        return {"t": "cond", "flag": flag, "then": then, "else": other}

    def plain_lines(self, ln):
        """How many lines the plain form of a (possibly compound) line takes."""
        t = ln["t"]
        if t == "rep":
            return ln["n"]
        if t == "dup":
            return ln["n"] * len(ln["lines"])
        if t == "mac":
            return len(ln["lines"])
        if t == "cond":
            return len(ln["then"])
        return 1

    def subroutine(self, unit, name, callees, local_budget):
        rng = self.rng
        start_lines = self.count
        length = rng.randint(40, 160)
        sub = []
        locals_used = []
        numbered = self.kind == "numlabels"
        # The subroutine's entry label shares its line with the first
        # instruction now and then.
        first = self.maybe_comment(self.simple_insn())
        if rng.random() < 0.3:
            first["lab"] = {"t": "label", "name": name}
            sub.append(first)
        else:
            sub.append({"t": "label", "name": name})
            sub.append(first)
        n_lines = len(sub)
        local_loop = None
        if not numbered and local_budget and rng.random() < 0.6:
            local_loop = rng.choice(LOCAL_NAMES)
            self.new_name(name + "." + local_loop)
            locals_used.append(local_loop)
        number = 0
        while n_lines < length:
            c = rng.random()
            if numbered and rng.random() < 0.3:
                c = c * 0.12            # a numbered loop or skip
            if c < 0.04:
                # a short loop or skip by the current address ($-relative)
                body, size = self.body_block(unit, 4)
                if rng.random() < 0.5:
                    sub.append(ins("ld", r("b"), imm(self.byte_expr(1, 255)[0])))
                    sub.extend(body)
                    sub.append(ins("djnz", tgt(("e", OP("-", ("pc",), N(size))))))
                    n_lines += len(body) + 2
                else:
                    sub.append(ins("jr", r(rng.choice(("z", "nz", "c", "nc"))),
                                   tgt(("e", OP("+", ("pc",), N(size + 2))))))
                    sub.extend(body)
                    n_lines += len(body) + 1
            elif c < 0.06:
                # numbered loop: ld b,n / N: body / djnz NB
                number = number % 3 + 1
                uid = self.next_uid()
                be, _ = self.byte_expr(1, 255)
                body, size = self.body_block(unit, 5)
                sub.append(ins("ld", r("b"), imm(be)))
                body[0]["lab"] = {"t": "num", "n": number, "uid": uid}
                sub.extend(body)
                sub.append(ins("djnz", tgt(("nb", number, uid))))
                n_lines += len(body) + 2
            elif c < 0.12:
                # numbered skip: test / jr cc,NF / body / N:
                number = number % 3 + 1
                uid = self.next_uid()
                test = rng.choice((ins("or", r("a")), ins("cp", imm(self.byte_expr()[0])),
                                   ins("bit", ("lit", str(rng.randrange(8))), r("a"))))
                cond = rng.choice(("z", "nz", "c", "nc"))
                body, size = self.body_block(unit, 4)
                sub.append(test)
                sub.append(ins("jr", r(cond), tgt(("nf", number, uid))))
                sub.extend(body)
                after = self.maybe_comment(self.simple_insn())
                if rng.random() < 0.5:
                    after["lab"] = {"t": "num", "n": number, "uid": uid}
                    sub.append(after)
                    n_lines += len(body) + 3
                else:
                    sub.append({"t": "num", "n": number, "uid": uid})
                    sub.append(after)
                    n_lines += len(body) + 4
            elif c < 0.32 and local_loop:
                # a loop on the local label, by JP so that any length works
                body, size = self.body_block(unit, 6)
                body[0]["lab"] = {"t": "local", "parent": name, "name": local_loop}
                if rng.random() < 0.5:
                    sub.append(ins("ld", r("c"), imm(self.byte_expr(1, 255)[0])))
                    n_lines += 1
                sub.extend(body)
                sub.append(ins("dec", r("c")))
                mn = "jr" if size < 100 else "jp"
                sub.append(ins(mn, r("nz"), tgt(("l", name, local_loop))))
                n_lines += len(body) + 2
                local_loop = None       # defined once
            elif c < 0.40 and callees:
                callee = rng.choice(callees)
                if rng.random() < 0.2:
                    sub.append(ins("call", r(rng.choice(("nz", "z", "nc", "c"))), tgt(callee)))
                else:
                    sub.append(self.maybe_comment(ins("call", tgt(callee))))
                n_lines += 1
            elif c < 0.46:
                reg = rng.choice(("ix", "iy"))
                slot = rng.randrange(12)
                sub.append(ins("ld", r(reg), imm(OP("+", S("OBJ_TABLE"),
                                                    OP("*", S("OBJ_SIZE"), N(slot))))))
                n_lines += 1
                for _ in range(rng.randint(2, 4)):
                    off = ("idx", reg, self.disp_expr())
                    k = rng.randrange(4)
                    if k == 0:
                        sub.append(ins("ld", r("a"), off))
                    elif k == 1:
                        sub.append(ins("ld", off, r("a")))
                    elif k == 2:
                        sub.append(ins("inc", off))
                    else:
                        sub.append(ins("bit", ("lit", str(rng.randrange(8))), off))
                    n_lines += 1
            elif c < 0.50:
                pair = rng.choice(("bc", "de", "hl", "af"))
                inner, _ = self.body_block(unit, 3)
                sub.append(ins("push", r(pair)))
                sub.extend(inner)
                sub.append(ins("pop", r(pair)))
                n_lines += len(inner) + 2
            elif c < 0.53:
                sub.append(ins("ret", r(rng.choice(("z", "nz", "c", "nc")))))
                n_lines += 1
            elif c < 0.56:
                # bank switch (common unit) or border colour
                sub.append(ins("ld", r("bc"), imm(S("PORT_7FFD"))))
                sub.append(ins("ld", r("a"), imm(OP("|", S("PAGE_ROM"),
                                                    N(rng.randrange(8))))))
                sub.append(ins("out", ("ind", "c"), r("a")))
                n_lines += 3
            elif c < 0.62 and self.kind in ("main", "numlabels", "includes",
                                             "macros"):
                f = self.feature_line(unit)
                sub.append(f)
                n_lines += self.plain_lines(f)
            elif c < 0.66 and self.defines:
                node, _ = self.pick_define(0, 255)
                sub.append(ins("ld", r(rng.choice(R8)), imm(node)))
                if self.kind == "defines":
                    node2, _ = self.pick_define(0, 255)
                    sub.append(ins("cp", imm(node2)))
                    n_lines += 1
                n_lines += 1
            elif c < 0.69 and rng.random() < 0.3:
                sub.append({"t": "blank"})
                n_lines += 1
            elif c < 0.71:
                sub.append({"t": "comment", "text": rng.choice(COMMENTS)})
                n_lines += 1
            else:
                i = self.maybe_comment(self.simple_insn())
                sub.append(i)
                n_lines += 1
        # A loop label chosen but never placed still has to exist.
        if local_loop:
            sub.append(ins("nop", lab={"t": "local", "parent": name, "name": local_loop}))
            n_lines += 1
        if rng.random() < 0.3 and callees:
            sub.append(ins("jp", tgt(rng.choice(callees))))
        else:
            sub.append(ins("ret"))
        n_lines += 1
        return sub, n_lines

    def table(self, unit, name, refs):
        rng = self.rng
        out = [{"t": "label", "name": name}]
        for _ in range(rng.randint(6, 30)):
            c = rng.random()
            if c < 0.5:
                items = [("expr", self.byte_expr()[0]) for _ in range(rng.randint(4, 10))]
                out.append({"t": "db", "items": items})
            elif c < 0.75 and refs:
                exprs = []
                for _ in range(rng.randint(2, 6)):
                    k = rng.random()
                    if k < 0.5:
                        exprs.append(S(rng.choice(refs)))
                    elif k < 0.7:
                        exprs.append(OP("+", S(rng.choice(refs)), N(rng.randint(1, 40))))
                    else:
                        exprs.append(self.word_expr())
                out.append({"t": "dw", "exprs": exprs})
            elif c < 0.9:
                text = rng.choice(WORDS_VERB).upper() + " " + rng.choice(WORDS_OBJ).upper()
                items = [("str", text)]
                if rng.random() < 0.7:
                    items.append(("expr", N(0)))
                else:
                    items = [("expr", S("INK_MASK"))] + items
                out.append({"t": "db", "items": items})
            else:
                out.append({"t": "ds", "n": rng.randint(1, 16)})
        if rng.random() < 0.5:
            ln = self.new_name(name + "_len")
            out.append({"t": "equ", "name": ln, "expr": OP("-", ("pc",), S(name))})
        return out

    # --------------------------------------------------------------- units
    def build(self):
        self.count = len(self.header.lines) + 2
        index = 0
        while self.count < self.target or index == 0:
            self.build_unit(index)
            index += 1
        if len(self.names) >= MAX_NAMES:
            sys.exit("gen.py: %d names, too many for the label table" % len(self.names))

    def build_unit(self, index):
        rng = self.rng
        base = COMMON_BASE if index == 0 else PAGED_BASE
        unit = {"index": index, "base": base, "lines": [], "size": 0}
        self.units.append(unit)
        # (z80asm reads "c_x" or "z_x" after CALL as a condition and a name)
        prefix = "com" if index == 0 else "bk%d" % index
        self.add(unit, {"t": "comment", "text": "unit %d at %s" % (index, hex(base))})
        self.add(unit, {"t": "org", "addr": base})
        defined = []            # subroutines of this unit, defined so far
        pending = []            # names referenced forward, not yet defined
        if index == 0:
            self.common_names = []
            entry = self.new_name("start")
            self.add(unit, ins("di", lab={"t": "label", "name": entry}))
            self.add(unit, ins("ld", r("sp"), imm(S("STACK_TOP"))))
            self.add(unit, ins("im", ("lit", "1")))
            self.add(unit, ins("ei"))
        else:
            for j in range(JT_ENTRIES):
                nm = self.new_name("%s_entry%d" % (prefix, j))
                pending.append(nm)
                self.add(unit, ins("jp", tgt(("g", nm))))
        counter = 0
        reserve = 200           # bytes kept for stubs of pending names
        tables = []
        while self.count < self.target:
            room = UNIT_SIZE - unit["size"] - reserve
            if room < 900:
                break
            if rng.random() < 0.12:
                nm = self.new_name("%s_tbl%d" % (prefix, counter))
                counter += 1
                refs = [x for x in defined] + (self.common_names[:50] if index else [])
                block = self.table(unit, nm, refs)
                tables.append(nm)
                assert sum(line_size(x) for x in block) <= room
                for ln in block:
                    self.add(unit, ln, self.plain_lines(ln))
                continue
            if pending:
                nm = pending.pop(0)
            else:
                nm = self.new_name("%s_%s_%s%d" % (prefix, rng.choice(WORDS_VERB),
                                                   rng.choice(WORDS_OBJ), counter))
                counter += 1
            callees = [("g", x) for x in defined[-12:]]
            if index:
                callees += [("g", x) for x in rng.sample(self.common_names,
                                                         min(6, len(self.common_names)))]
            else:
                for j in range(min(2, len(self.units))):
                    callees.append(("e", OP("+", S("BANK_JT"), N(3 * rng.randrange(JT_ENTRIES)))))
            # now and then a forward call to the next subroutine of the unit
            if rng.random() < 0.25:
                fwd = self.new_name("%s_%s_%s%d" % (prefix, rng.choice(WORDS_VERB),
                                                    rng.choice(WORDS_OBJ), counter))
                counter += 1
                pending.append(fwd)
                callees.append(("g", fwd))
            block, nl = self.subroutine(unit, nm, callees, True)
            size = sum(line_size(x) for x in block)
            if size > room:
                # does not fit any more: define the name as a stub instead
                block, nl = [ins("ret", lab={"t": "label", "name": nm})], 1
            for ln in block:
                self.add(unit, ln, self.plain_lines(ln))
            defined.append(nm)
            if index == 0:
                self.common_names.append(nm)
            if tables and rng.random() < 0.1:
                name, = rng.sample(tables, 1)
                if name + "_len" in self.names:
                    self.add(unit, ins("ld", r("bc"), imm(S(name + "_len"))))
        for nm in pending:
            self.add(unit, ins("ret", lab={"t": "label", "name": nm}))
        pad = UNIT_SIZE - unit["size"]
        assert pad >= 0, (index, unit["size"])
        if pad:
            self.add(unit, {"t": "ds", "n": pad, "cmt": "pad the unit to 16 KB"})

    def output_size(self):
        return UNIT_SIZE * len(self.units)


# ------------------------------------------------------------------ renderers
INDENT = "        "


def label_text(lab, dialect):
    t = lab["t"]
    if t == "label":
        return lab["name"] + ":"
    if t == "local":
        if dialect in ("brimvex", "macro"):
            return "." + lab["name"]
        return "%s_%s:" % (lab["parent"], lab["name"])
    if t == "num":
        if dialect in ("brimvex", "macro"):
            # both spellings occur: with and without the colon
            return "%d" % lab["n"] if (lab["uid"] or 0) % 2 else "%d:" % lab["n"]
        if dialect == "gnu":
            return "%d:" % lab["n"]
        return "nl_%d:" % lab["uid"]
    raise ValueError(lab)


def render_ins(ln, dialect):
    ops = ",".join(render_operand(o, dialect, ln["mn"]) for o in ln["ops"])
    return ln["mn"] + (" " + ops if ops else "")


def data_lines(ln, dialect):
    """DB statements; GNU as and sdasz80 write strings with .ascii."""
    items = ln["items"]
    if dialect in ("gnu", "sdcc"):
        out = []
        run = []
        bytes_kw = ".byte" if dialect == "gnu" else ".db"
        for it in items:
            if it[0] == "str":
                if run:
                    out.append(bytes_kw + " " + ",".join(run))
                    run = []
                out.append('.ascii "%s"' % it[1])
            else:
                run.append(render_expr(it[1], dialect))
        if run:
            out.append(bytes_kw + " " + ",".join(run))
        return out
    parts = ['"%s"' % it[1] if it[0] == "str" else render_expr(it[1], dialect)
             for it in items]
    return ["db " + ",".join(parts)]


def render_line(ln, dialect, out, ctx):
    """Appends the text lines of one IR line to out."""
    t = ln["t"]
    plain = dialect != "macro"
    if plain and t in ("rep", "dup", "mac", "cond"):
        if t == "rep":
            for _ in range(ln["n"]):
                render_line(ln["line"], dialect, out, ctx)
        elif t == "dup":
            for _ in range(ln["n"]):
                for x in ln["lines"]:
                    render_line(x, dialect, out, ctx)
        elif t == "mac":
            for x in ln["lines"]:
                render_line(x, dialect, out, ctx)
        else:
            for x in ln["then"]:
                render_line(x, dialect, out, ctx)
        return
    cmt = ln.get("cmt")
    if t == "blank":
        out.append("")
        return
    if t == "comment":
        out.append("; " + ln["text"])
        return
    if t == "equ":
        expr = render_expr(ln["expr"], dialect)
        if dialect in ("gnu", "sdcc"):
            out.append("%s = %s" % (ln["name"], expr))
        elif dialect == "z80asm":
            out.append("%s: equ %s" % (ln["name"], expr))
        else:
            out.append("%s equ %s" % (ln["name"], expr))
        return
    if t == "org":
        if dialect == "gnu":
            out.append(INDENT + '.section b%d,"ax"' % ctx["unit"])
        elif dialect == "sdcc":
            out.append(INDENT + ".area _B%d" % ctx["unit"])
        else:
            out.append(INDENT + "org " + render_number(N(ln["addr"], "h"), dialect))
        return
    if t in ("label", "local", "num"):
        out.append(label_text(ln, dialect))
        return
    if t == "ins":
        texts = [render_ins(ln, dialect)]
    elif t == "db":
        texts = data_lines(ln, dialect)
    elif t == "dw":
        kw = {"gnu": ".word", "sdcc": ".dw"}.get(dialect, "dw")
        texts = [kw + " " + ",".join(render_expr(e, dialect) for e in ln["exprs"])]
    elif t == "ds":
        kw = {"gnu": ".space", "sdcc": ".ds"}.get(dialect, "ds")
        texts = ["%s %d" % (kw, ln["n"])]
    elif t == "rep":
        texts = [".%d %s" % (ln["n"], render_ins(ln["line"], dialect))]
    elif t == "dup":
        out.append(INDENT + "dup %d" % ln["n"])
        for x in ln["lines"]:
            render_line(x, dialect, out, ctx)
        out.append(INDENT + "edup")
        return
    elif t == "mac":
        texts = [ln["name"] + (" " + ",".join(render_expr(a, dialect) for a in ln["args"])
                               if ln["args"] else "")]
    elif t == "cond":
        out.append(INDENT + "if " + ln["flag"])
        first, second = (ln["then"], ln["else"])
        if ln["flag"] == "USE_DEBUG":
            first, second = ln["else"], ln["then"]
        for x in first:
            render_line(x, dialect, out, ctx)
        out.append(INDENT + "else")
        for x in second:
            render_line(x, dialect, out, ctx)
        out.append(INDENT + "endif")
        return
    else:
        raise ValueError(ln)
    lab = ln.get("lab")
    for k, text in enumerate(texts):
        prefix = ""
        if k == 0 and lab is not None:
            prefix = label_text(lab, dialect)
        if len(prefix) >= len(INDENT):
            # a long label gets its own line in the peers; Brimvex keeps it
            # in the label field of the same line
            if dialect in ("brimvex", "macro"):
                line = prefix + " " + text
            else:
                out.append(prefix)
                line = INDENT + text
        else:
            line = prefix.ljust(len(INDENT)) + text
        if cmt and k == 0:
            line += " ; " + cmt
        out.append(line)


def render_program(gen, dialect):
    out = []
    ctx = {"unit": 0}
    if dialect == "sdcc":
        out.append(INDENT + ".area _B0")
    for ln in gen.header.lines:
        render_line(ln, dialect, out, ctx)
    for unit in gen.units:
        ctx["unit"] = unit["index"]
        for ln in unit["lines"]:
            render_line(ln, dialect, out, ctx)
    return out


def render_units(gen, dialect, units):
    """Header and the given units only (pasmo slices)."""
    out = []
    ctx = {"unit": 0}
    for ln in gen.header.lines:
        render_line(ln, dialect, out, ctx)
    for unit in units:
        ctx["unit"] = unit["index"]
        for ln in unit["lines"]:
            render_line(ln, dialect, out, ctx)
    return out


def macro_header(gen):
    """DEFINEs and MACRO definitions of the macro forms."""
    out = ["; defines and macros"]
    for name, node in gen.defines:
        out.append(INDENT + "define %s %s" % (name, render_expr(node, "macro")))
    for name, formals, body in gen.macros:
        out.append(INDENT + "macro %s%s" % (name, " " + ",".join(formals) if formals else ""))
        for b in body:
            if b["t"] == "num":
                out.append("9:      djnz 9B")
            else:
                render_line(b, "macro", out, {"unit": 0})
        out.append(INDENT + "endm")
    return out


def write_lines(path, lines):
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    return len(lines)


def write_macro_forms(gen, outdir, name, plain_header):
    """The macro forms: main file, include files, returns the total lines."""
    mdir = os.path.join(outdir, name)
    os.makedirs(mdir, exist_ok=True)
    total = 0
    defs = []
    for ln in gen.header.lines:
        render_line(ln, "macro", defs, {"unit": 0})
    defs += macro_header(gen)
    total += write_lines(os.path.join(mdir, "defs.inc"), defs)
    main = ["; the benchmark program, written with the preprocessor",
            INDENT + 'include "defs.inc"']
    for unit in gen.units:
        body = []
        for ln in unit["lines"]:
            render_line(ln, "macro", body, {"unit": unit["index"]})
        fname = "unit%d.inc" % unit["index"]
        total += write_lines(os.path.join(mdir, fname), body)
        main.append(INDENT + 'include "%s"' % fname)
    total += write_lines(os.path.join(mdir, "main.asm"), main)
    return total


def write_include_tree(gen, outdir):
    """The program split over nested files: a chain 20 files deep, each
    holding a share of the units, plus one file per unit at the leaves."""
    idir = os.path.join(outdir, "tree")
    os.makedirs(idir, exist_ok=True)
    depth = 19                          # main.asm is level 0
    total = 0
    hdr = []
    for ln in gen.header.lines:
        render_line(ln, "brimvex", hdr, {"unit": 0})
    total += write_lines(os.path.join(idir, "hdr.inc"), hdr)
    unit_files = []
    for unit in gen.units:
        body = []
        for ln in unit["lines"]:
            render_line(ln, "brimvex", body, {"unit": unit["index"]})
        # each unit in two halves, the second included from the first
        half = len(body) // 2
        while half < len(body) and not body[half].startswith(INDENT):
            half += 1
        a, b = "u%d_a.inc" % unit["index"], "u%d_b.inc" % unit["index"]
        total += write_lines(os.path.join(idir, b), body[half:])
        total += write_lines(os.path.join(idir, a),
                             body[:half] + [INDENT + 'include "%s"' % b])
        unit_files.append(a)
    # spread the units over the chain levels, in order
    per_level = [[] for _ in range(depth)]
    for k, f in enumerate(unit_files):
        per_level[min(depth - 1, k * depth // max(1, len(unit_files)))].append(f)
    for level in range(depth - 1, -1, -1):
        lines = [INDENT + 'include "%s"' % f for f in per_level[level]]
        if level < depth - 1:
            lines.append(INDENT + 'include "level%d.inc"' % (level + 1))
        if level == 0:
            lines = [INDENT + 'include "hdr.inc"'] + lines
            total += write_lines(os.path.join(idir, "main.asm"), lines)
        else:
            total += write_lines(os.path.join(idir, "level%d.inc" % level), lines)
    return total


def gnu_script(gen):
    lines = ["SECTIONS {"]
    for unit in gen.units:
        lines.append("  b%d 0x%X : AT(0x%X) { *(b%d) }" % (
            unit["index"], unit["base"], unit["index"] * UNIT_SIZE, unit["index"]))
    lines.append("}")
    return lines


def sdcc_link(gen):
    lines = ["-n", "-i", "out/sdcc.ihx"]
    for unit in gen.units:
        addr = unit["base"] if unit["index"] == 0 else (unit["index"] << 16) | PAGED_BASE
        lines.append("-b _B%d=0x%X" % (unit["index"], addr))
    lines += ["out/sdcc.rel", "-e"]
    return lines


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--lines", type=int, required=True,
                    help="lines of the plain Brimvex program (about)")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--kind", default="main",
                    choices=("main", "numlabels", "macros", "defines", "includes"))
    ap.add_argument("--out", required=True, help="directory to write into")
    ap.add_argument("--dialects", default=",".join(DIALECTS),
                    help="comma-separated subset of " + ",".join(DIALECTS))
    ap.add_argument("--pasmo-slices", action="store_true",
                    help="also write slices/slice_K.asm for pasmo")
    args = ap.parse_args()
    want = set(args.dialects.split(","))
    os.makedirs(args.out, exist_ok=True)
    gen = Generator(args.lines, args.seed, args.kind)
    gen.build()
    meta = {"kind": args.kind, "seed": args.seed, "units": len(gen.units),
            "size": gen.output_size(), "names": len(gen.names), "lines": {}}
    out = args.out
    if args.kind == "main" or args.kind == "numlabels":
        for d in ("brimvex", "gnu", "sdcc", "pasmo", "z80asm"):
            if d in want:
                ext = {"gnu": ".s", "sdcc": ".s"}.get(d, ".asm")
                meta["lines"][d] = write_lines(os.path.join(out, d + ext),
                                               render_program(gen, d))
        if "macro" in want and args.kind == "main":
            meta["lines"]["macro"] = write_macro_forms(gen, out, "macro", True)
    else:
        # feature workloads: Brimvex in the feature form, GNU as plain
        if args.kind == "includes":
            meta["lines"]["brimvex"] = write_include_tree(gen, out)
            meta["brimvex_main"] = "tree/main.asm"
        else:
            meta["lines"]["brimvex"] = write_macro_forms(gen, out, "macro", True)
            meta["brimvex_main"] = "macro/main.asm"
        meta["lines"]["plain"] = write_lines(os.path.join(out, "brimvex.asm"),
                                             render_program(gen, "brimvex"))
        meta["lines"]["gnu"] = write_lines(os.path.join(out, "gnu.s"),
                                           render_program(gen, "gnu"))
    if "gnu" in want or args.kind != "main":
        write_lines(os.path.join(out, "gnu.ld"), gnu_script(gen))
    if "sdcc" in want:
        write_lines(os.path.join(out, "sdcc.lk"), sdcc_link(gen))
    if args.pasmo_slices:
        sdir = os.path.join(out, "slices")
        os.makedirs(sdir, exist_ok=True)
        for unit in gen.units[1:]:
            write_lines(os.path.join(sdir, "slice_%d.asm" % unit["index"]),
                        render_units(gen, "pasmo", [gen.units[0], unit]))
    with open(os.path.join(out, "meta.json"), "w") as f:
        json.dump(meta, f, indent=1)
    print(json.dumps(meta))


if __name__ == "__main__":
    main()
