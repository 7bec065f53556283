#!/usr/bin/env python3
"""Times Brimvex against other Z80 assemblers on the same generated program.

  bench/run.py [--brimvex build/brimvex] [--sizes 200000,1000000] [--rounds 5]
  bench/run.py --scaling [--scaling-sizes 10000,100000,1000000]
  bench/run.py --smoke            byte identity only, small sizes, one run

For every size the program of bench/gen.py is written in each tool's dialect,
every tool assembles it once (the warm-up, whose output is checked: all raw
outputs must be byte-identical), then the tools run ROUNDS more times,
interleaved (each round in a rotated order).  Wall time comes from a
monotonic clock around each process, peak RSS from wait4().  A tool made of
several steps (assembler, linker) counts the sum of their times and the
largest of their peaks.

Peers: GNU as + ld (binutils-z80), sdasz80 + sdldz80 (sdcc; the Intel HEX
result is turned into a raw binary by this script, untimed), pasmo, z80asm.
Missing peers (and GNU time, for the peak RSS) are installed from Debian
unless --no-install or --smoke.
z80asm is quadratic in the number of labels and is skipped above
--z80asm-max lines.  pasmo keeps one 64 KB image, so its output of the whole
program holds the common unit and the last bank only; each bank is then
checked through a slice (see bench/gen.py).

Exit status: 0 when every compared output was identical, 1 otherwise.
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
GEN = os.path.join(HERE, "gen.py")
UNIT_SIZE = 0x4000

PEERS = {
    # name: (commands needed, Debian package)
    "gnu-as": (("z80-unknown-coff-as", "z80-unknown-coff-ld"), "binutils-z80"),
    "sdasz80": (("sdasz80", "sdldz80"), "sdcc"),
    "pasmo": (("pasmo",), "pasmo"),
    "z80asm": (("z80asm",), "z80asm"),
}


def have(cmd):
    return shutil.which(cmd) is not None


def install_missing(tools, allowed):
    global GNU_TIME
    missing = sorted({PEERS[t][1] for t in tools
                      if t in PEERS and not all(have(c) for c in PEERS[t][0])}
                     | (set() if GNU_TIME else {"time"}))
    if not missing or not allowed:
        return
    print("Installing:", " ".join(missing), flush=True)
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    subprocess.run(sudo + ["apt-get", "update", "-q"], env=env, check=False)
    subprocess.run(sudo + ["apt-get", "install", "-y", "-q", "--no-install-recommends"]
                   + missing, env=env, check=False)
    GNU_TIME = "/usr/bin/time" if os.access("/usr/bin/time", os.X_OK) else None


# ------------------------------------------------------------------ processes
# A child forked from this script starts with the script's own memory as its
# peak (Linux keeps the high-water mark across exec), so the peak RSS is taken
# from GNU time, which is small, when it is there.
GNU_TIME = "/usr/bin/time" if os.access("/usr/bin/time", os.X_OK) else None


def run_step(argv, cwd, log, timeout):
    """Runs one process; returns (wall seconds, peak RSS KiB, exit status)."""
    rss_file = log + ".rss"
    if GNU_TIME:
        argv = [GNU_TIME, "-q", "-f", "%M", "-o", rss_file] + argv
    with open(log, "ab") as out:
        start = time.perf_counter()
        proc = subprocess.Popen(argv, cwd=cwd, stdout=out, stderr=subprocess.STDOUT,
                                stdin=subprocess.DEVNULL, start_new_session=True)
        deadline = start + timeout
        while True:
            pid, status, usage = os.wait4(proc.pid, os.WNOHANG)
            if pid:
                break
            if time.perf_counter() > deadline:
                os.killpg(proc.pid, 9)      # the tool too, not only GNU time
                pid, status, usage = os.wait4(proc.pid, 0)
                print("  TIMEOUT: %s after %.0f s" % (argv[-1], timeout))
                return time.perf_counter() - start, usage.ru_maxrss, -9
            time.sleep(0.0005)
        wall = time.perf_counter() - start
        proc.returncode = os.waitstatus_to_exitcode(status)
    rss = usage.ru_maxrss
    if GNU_TIME:
        try:
            with open(rss_file) as f:
                rss = int(f.read().split()[-1])
        except (OSError, ValueError, IndexError):
            pass
    return wall, rss, proc.returncode


def run_tool(tool, timeout):
    """Runs every step of a tool; returns (wall, rss, ok, log)."""
    log = os.path.join(tool["dir"], "out", tool["name"] + ".log")
    open(log, "wb").close()
    # a stale output must not pass for a fresh one
    for stale in (tool.get("bin"), "out/sdcc.ihx"):
        if stale and os.path.exists(os.path.join(tool["dir"], stale)):
            os.remove(os.path.join(tool["dir"], stale))
    wall, rss = 0.0, 0
    for argv in tool["steps"]:
        w, m, status = run_step(argv, tool["dir"], log, timeout)
        wall += w
        rss = max(rss, m)
        if status != 0:
            return wall, rss, False, log
    return wall, rss, True, log


def ihx_to_bin(ihx, size):
    """sdldz80's Intel HEX to the raw layout: common unit at #8000, bank K
    linked at K*#10000+#C000; gaps (DS) are zeros."""
    data = bytearray(size)
    upper = 0
    with open(ihx) as f:
        for line in f:
            line = line.strip()
            if not line.startswith(":"):
                continue
            raw = bytes.fromhex(line[1:])
            count, addr, rtype = raw[0], (raw[1] << 8) | raw[2], raw[3]
            payload = raw[4:4 + count]
            if rtype == 4:
                upper = (payload[0] << 8) | payload[1]
            elif rtype == 0:
                full = (upper << 16) | addr
                bank, low = full >> 16, full & 0xFFFF
                offset = low - 0x8000 if bank == 0 else bank * UNIT_SIZE + low - 0xC000
                data[offset:offset + count] = payload
    return bytes(data)


# ------------------------------------------------------------------ workloads
def generate(work, kind, lines, seed, dialects, slices):
    d = os.path.join(work, "%s-%d-s%d" % (kind, lines, seed))
    meta_path = os.path.join(d, "meta.json")
    want = ",".join(sorted(dialects))
    stamp = os.path.join(d, "dialects")
    fresh = (os.path.exists(meta_path) and os.path.exists(stamp)
             and open(stamp).read() == want + (" slices" if slices else "")
             and os.path.getmtime(meta_path) > os.path.getmtime(GEN))
    if not fresh:
        if os.path.exists(d):
            shutil.rmtree(d)
        cmd = [sys.executable, GEN, "--lines", str(lines), "--seed", str(seed),
               "--kind", kind, "--out", d, "--dialects", want]
        if slices:
            cmd.append("--pasmo-slices")
        subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)
        with open(stamp, "w") as f:
            f.write(want + (" slices" if slices else ""))
    os.makedirs(os.path.join(d, "out"), exist_ok=True)
    with open(meta_path) as f:
        return d, json.load(f)


def tools_for(d, meta, brimvex, names):
    """The command lines of every tool for the main workload in d."""
    out = "out/"
    tools = []
    for name in names:
        t = {"name": name, "dir": d}
        if name == "brimvex":
            t["steps"] = [[brimvex, "--nologo", "--raw=" + out + "brimvex.bin", "brimvex.asm"]]
            t["bin"] = out + "brimvex.bin"
        elif name == "brimvex-macro":
            t["steps"] = [[brimvex, "--nologo", "--raw=" + out + "macro.bin", "macro/main.asm"]]
            t["bin"] = out + "macro.bin"
        elif name == "gnu-as":
            t["steps"] = [["z80-unknown-coff-as", "-march=z80", "-o", out + "gnu.o", "gnu.s"],
                          ["z80-unknown-coff-ld", "-T", "gnu.ld", "--oformat", "binary",
                           "-o", out + "gnu.bin", out + "gnu.o"]]
            t["bin"] = out + "gnu.bin"
        elif name == "sdasz80":
            t["steps"] = [["sdasz80", "-o", out + "sdcc.rel", "sdcc.s"],
                          ["sdldz80", "-f", "sdcc.lk"]]
            t["bin"] = None             # converted from out/sdcc.ihx
        elif name == "pasmo":
            t["steps"] = [["pasmo", "--bin", "pasmo.asm", out + "pasmo.bin"]]
            t["bin"] = out + "pasmo.bin"
        elif name == "z80asm":
            t["steps"] = [["z80asm", "-o", out + "z80asm.bin", "z80asm.asm"]]
            t["bin"] = out + "z80asm.bin"
        tools.append(t)
    return tools


def read_output(tool, meta):
    d = tool["dir"]
    if tool["name"] == "sdasz80":
        ihx = os.path.join(d, "out", "sdcc.ihx")
        return ihx_to_bin(ihx, meta["size"]) if os.path.exists(ihx) else b""
    path = os.path.join(d, tool["bin"])
    return open(path, "rb").read() if os.path.exists(path) else b""


def first_difference(a, b):
    for i in range(min(len(a), len(b))):
        if a[i] != b[i]:
            return i
    return min(len(a), len(b))


def compare(label, got, want):
    if got == want:
        return True
    at = first_difference(got, want)
    print("  DIFFERENT: %s: %d bytes, expected %d; first difference at offset 0x%X"
          % (label, len(got), len(want), at))
    return False


def brimvex_clean(log):
    """Brimvex reported no error and no warning."""
    with open(log, "rb") as f:
        text = f.read().decode("latin-1")
    return "Errors: 0, warnings: 0" in text


def check_pasmo(d, meta, got, expected, timeout):
    """pasmo's 64 KB image: common unit plus the last bank; then each bank
    through its slice."""
    units = meta["units"]
    head = expected[:UNIT_SIZE]
    whole = head + expected[(units - 1) * UNIT_SIZE:] if units > 1 else expected
    ok = compare("pasmo (common unit and last bank)", got, whole)
    sdir = os.path.join(d, "slices")
    if units > 1 and os.path.isdir(sdir):
        bad = 0
        for k in range(1, units):
            out = os.path.join(d, "out", "slice.bin")
            log = os.path.join(d, "out", "slice.log")
            open(log, "wb").close()
            _, _, status = run_step(["pasmo", "--bin", "slices/slice_%d.asm" % k,
                                     "out/slice.bin"], d, log, timeout)
            data = open(out, "rb").read() if status == 0 and os.path.exists(out) else b""
            if not compare("pasmo slice %d" % k, data,
                           head + expected[k * UNIT_SIZE:(k + 1) * UNIT_SIZE]):
                bad += 1
        if not bad:
            print("  pasmo: the %d banks checked one by one through slices" % (units - 1))
        ok = ok and not bad
    return ok


def verify_run(tools, meta, args, notes):
    """The warm-up: one run of every tool, outputs compared with Brimvex's."""
    ok = True
    outputs = {}
    for t in tools:
        wall, rss, good, log = run_tool(t, args.timeout)
        t["warm"] = (wall, rss)
        if not good or (t["name"].startswith("brimvex") and not brimvex_clean(log)):
            print("  FAILED: %s (see %s)" % (t["name"], log))
            with open(log, "rb") as f:
                sys.stdout.write(f.read().decode("latin-1")[-2000:])
            ok = False
            t["skip"] = True
            continue
        outputs[t["name"]] = read_output(t, meta)
    ref = outputs.get("brimvex")
    if ref is None:
        return False
    if len(ref) != meta["size"]:
        print("  DIFFERENT: brimvex wrote %d bytes, the layout has %d" % (len(ref), meta["size"]))
        ok = False
    for t in tools:
        if t.get("skip") or t["name"] == "brimvex":
            continue
        got = outputs[t["name"]]
        if t["name"] == "pasmo":
            ok = check_pasmo(t["dir"], meta, got, ref, args.timeout) and ok
        else:
            ok = compare(t["name"], got, ref) and ok
    same = [t["name"] for t in tools if not t.get("skip")]
    if ok:
        print("  identical output (%d bytes): %s" % (len(ref), ", ".join(same)))
    return ok


def timed_rounds(tools, rounds, timeout):
    live = [t for t in tools if not t.get("skip")]
    for t in live:
        t["walls"], t["rss"] = [], t["warm"][1]
    for k in range(rounds):
        order = live[k % len(live):] + live[:k % len(live)]
        for t in order:
            wall, rss, good, log = run_tool(t, timeout)
            if not good:
                print("  FAILED during timing: %s (see %s)" % (t["name"], log))
                return False
            t["walls"].append(wall)
            t["rss"] = max(t["rss"], rss)
    return True


def fmt_rate(lines, seconds):
    return "%d" % round(lines / seconds) if seconds > 0 else "-"


def report(size_lines, tools):
    live = [t for t in tools if not t.get("skip") and t.get("walls")]
    base = next((t for t in live if t["name"] == "brimvex"), None)
    print()
    print("| tool | median s | min s | max s | lines/s | peak RSS MiB | time / Brimvex |")
    print("|---|---|---|---|---|---|---|")
    for t in live:
        med = statistics.median(t["walls"])
        ratio = med / statistics.median(base["walls"]) if base else 0
        print("| %s | %.3f | %.3f | %.3f | %s | %.1f | %.2f |" % (
            t["name"], med, min(t["walls"]), max(t["walls"]),
            fmt_rate(size_lines, med), t["rss"] / 1024.0, ratio))
    print()


# --------------------------------------------------------------------- modes
def main_workload(args, sizes, rounds, notes):
    ok = True
    for lines in sizes:
        names = ["brimvex"]
        if not args.no_macro:
            names.append("brimvex-macro")
        for peer in args.peers:
            if not all(have(c) for c in PEERS[peer][0]):
                notes.append("%s not installed (Debian package %s): skipped"
                             % (peer, PEERS[peer][1]))
                continue
            if peer == "z80asm" and lines > args.z80asm_max:
                notes.append("z80asm skipped at %d lines (quadratic in labels; "
                             "--z80asm-max %d)" % (lines, args.z80asm_max))
                continue
            names.append(peer)
        dialects = {"brimvex"}
        dialects |= {"macro"} if "brimvex-macro" in names else set()
        dialects |= {{"gnu-as": "gnu", "sdasz80": "sdcc", "pasmo": "pasmo",
                      "z80asm": "z80asm"}[n] for n in names if n in PEERS}
        d, meta = generate(args.work, "main", lines, args.seed, dialects,
                           "pasmo" in names and not args.no_slices)
        n = meta["lines"]["brimvex"]
        print("== %d lines (%d units of 16 KB, %d label names, %s)"
              % (n, meta["units"], meta["names"], d), flush=True)
        tools = tools_for(d, meta, args.brimvex, names)
        if not verify_run(tools, meta, args, notes):
            ok = False
            continue
        if rounds:
            if not timed_rounds(tools, rounds, args.timeout):
                ok = False
                continue
            report(n, tools)
    return ok


def scaling(args, kinds, sizes, rounds, notes):
    """Brimvex alone on every workload kind and size; each output is checked
    against GNU as on the plain form (or Brimvex's own plain form)."""
    ok = True
    rows = []
    gnu = all(have(c) for c in PEERS["gnu-as"][0])
    # The fixed cost of a run (the harness starting the process, the program
    # setting up its tables), measured on a one-statement source, so that
    # the cost per line can also be shown without it.
    start_dir = os.path.join(args.work, "start")
    os.makedirs(os.path.join(start_dir, "out"), exist_ok=True)
    with open(os.path.join(start_dir, "start.asm"), "w") as f:
        f.write(" nop\n")
    s = {"name": "brimvex", "dir": start_dir, "bin": "out/start.bin",
         "steps": [[args.brimvex, "--nologo", "--raw=out/start.bin", "start.asm"]]}
    starts = [run_tool(s, args.timeout)[0] for _ in range(max(rounds, 1) * 3)]
    start = statistics.median(starts)
    for kind in kinds:
        for lines in sizes:
            dialects = {"brimvex", "gnu"} if gnu else {"brimvex"}
            d, meta = generate(args.work, kind, lines, args.seed, dialects, False)
            main = meta.get("brimvex_main", "brimvex.asm")
            t = {"name": "brimvex", "dir": d, "bin": "out/brimvex.bin",
                 "steps": [[args.brimvex, "--nologo", "--raw=out/brimvex.bin", main]]}
            wall, rss, good, log = run_tool(t, args.timeout)
            if not good or not brimvex_clean(log):
                print("  FAILED: %s %d (see %s)" % (kind, lines, log))
                ok = False
                break
            got = read_output(t, meta)
            if gnu:
                g = {"name": "gnu-as", "dir": d, "bin": "out/gnu.bin",
                     "steps": tools_for(d, meta, args.brimvex, ["gnu-as"])[0]["steps"]}
                _, _, gok, glog = run_tool(g, args.timeout)
                want = read_output(g, meta) if gok else b""
                label = "gnu-as"
            else:
                p = {"name": "plain", "dir": d, "bin": "out/plain.bin",
                     "steps": [[args.brimvex, "--nologo", "--raw=out/plain.bin", "brimvex.asm"]]}
                run_tool(p, args.timeout)
                want = read_output(p, meta)
                label = "plain form"
            if not compare("%s %d lines against %s" % (kind, lines, label), got, want):
                ok = False
                break
            walls = []
            # Short runs vary most: they get more rounds.
            for _ in range(rounds * min(10, max(1, 100000 // max(lines, 1)))):
                w, m, good, _ = run_tool(t, args.timeout)
                walls.append(w)
                rss = max(rss, m)
            n = meta["lines"]["plain" if "plain" in meta["lines"] else "brimvex"]
            rows.append((kind, n, statistics.median(walls) if walls else wall, rss))
            print("  %s %d lines: identical to %s" % (kind, n, label), flush=True)
    if rounds and rows:
        print()
        print("Start of a run (one statement): %.4f s" % start)
        print()
        print("| workload | lines | median s | ns per line | vs smallest | ns per line after the start | vs smallest | peak RSS MiB |")
        print("|---|---|---|---|---|---|---|---|")
        first = {}
        first_work = {}
        for kind, n, med, rss in rows:
            per = med / n * 1e9
            work = max(med - start, 0.0) / n * 1e9
            first.setdefault(kind, per)
            first_work.setdefault(kind, work)
            print("| %s | %d | %.3f | %.0f | %.2f | %.0f | %.2f | %.1f |" % (
                kind, n, med, per, per / first[kind], work,
                work / first_work[kind] if first_work[kind] else 0.0, rss / 1024.0))
        print()
    return ok


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--brimvex", default=os.path.join(ROOT, "build", "brimvex"))
    ap.add_argument("--sizes", default="200000,1000000")
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--peers", default="gnu-as,sdasz80,pasmo,z80asm")
    ap.add_argument("--z80asm-max", type=int, default=200000)
    ap.add_argument("--no-macro", action="store_true", help="leave out the macro forms")
    ap.add_argument("--no-slices", action="store_true", help="check pasmo's image only")
    ap.add_argument("--no-install", action="store_true")
    ap.add_argument("--scaling", action="store_true",
                    help="Brimvex alone: time per line by size and workload")
    ap.add_argument("--scaling-sizes", default="10000,30000,100000,300000,1000000")
    ap.add_argument("--kinds", default="main,numlabels,macros,defines,includes")
    ap.add_argument("--smoke", action="store_true",
                    help="small sizes, one run, byte identity only (for CI)")
    ap.add_argument("--work", default=os.path.join(ROOT, "build", "bench-work"))
    ap.add_argument("--timeout", type=float, default=900)
    args = ap.parse_args()
    args.brimvex = os.path.abspath(args.brimvex)
    args.work = os.path.abspath(args.work)
    args.peers = [p for p in args.peers.split(",") if p]
    for p in args.peers:
        if p not in PEERS:
            ap.error("unknown peer " + p)
    if not os.access(args.brimvex, os.X_OK):
        sys.exit("run.py: no assembler at %s (build it first)" % args.brimvex)
    os.makedirs(args.work, exist_ok=True)
    notes = []
    if args.smoke:
        ok = main_workload(args, [10000], 0, notes)
        ok = scaling(args, args.kinds.split(","), [3000], 0, notes) and ok
    else:
        install_missing(args.peers, not args.no_install)
        if args.scaling:
            ok = scaling(args, args.kinds.split(","),
                         [int(x) for x in args.scaling_sizes.split(",")],
                         args.rounds, notes)
        else:
            ok = main_workload(args, [int(x) for x in args.sizes.split(",")],
                               args.rounds, notes)
    for n in dict.fromkeys(notes):
        print("note:", n)
    print("bench: %s" % ("all outputs identical" if ok else "FAILED"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
