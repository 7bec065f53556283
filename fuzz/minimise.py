#!/usr/bin/env python3
"""Shrinks a failing input while it keeps failing the same way.

    minimise.py DIR OUT [--timeout S] -- PROGRAM [OPTIONS...]

DIR is a kept fault directory (or any directory holding main.asm and the
files it includes). The program runs in a copy of DIR on candidate versions
of main.asm; a candidate is kept when the run shows the same signature as the
original: the sanitizer's SUMMARY line (or first runtime-error line), a time
out, or the exit status. Lines are dropped first, then single bytes.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

ENV = dict(os.environ,
           ASAN_OPTIONS="exitcode=86:detect_leaks=1:allocator_may_return_null=1",
           UBSAN_OPTIONS="exitcode=87:print_stacktrace=1:halt_on_error=1")


def signature(work, cmd, timeout):
    try:
        p = subprocess.run(cmd, cwd=work, env=ENV, stdin=subprocess.DEVNULL,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout)
    except subprocess.TimeoutExpired:
        return "timeout"
    text = (p.stderr + p.stdout).decode("latin-1")
    m = re.search(r"^SUMMARY: .*$", text, re.M) or re.search(r"^.*runtime error:.*$", text, re.M)
    if m:
        # Keep the kind and the place, not addresses or sizes.
        return re.sub(r"0x[0-9a-f]+|\d+ byte", "", m.group(0))
    if p.returncode in (0, 1):
        return None
    return "exit %d" % p.returncode


def main():
    args = sys.argv[1:]
    sep = args.index("--")
    src, out = args[0], args[1]
    timeout = 10.0
    if "--timeout" in args[:sep]:
        timeout = float(args[args.index("--timeout") + 1])
    cmd = args[sep + 1:]
    work = tempfile.mkdtemp(prefix="minimise.")
    shutil.copytree(src, work, dirs_exist_ok=True)
    path = os.path.join(work, "main.asm")
    with open(path, "rb") as f:
        data = f.read()

    def fails(candidate):
        with open(path, "wb") as f:
            f.write(candidate)
        return signature(work, cmd, timeout) == goal

    goal = signature(work, cmd, timeout)
    if goal is None:
        sys.exit("the input does not fail")
    print("signature:", goal)
    for unit in ("lines", "bytes"):
        pieces = data.splitlines(keepends=True) if unit == "lines" else [bytes([b]) for b in data]
        chunk = max(1, len(pieces) // 2)
        while chunk >= 1:
            i = 0
            changed = False
            while i < len(pieces):
                trial = pieces[:i] + pieces[i + chunk:]
                if trial and fails(b"".join(trial)):
                    pieces = trial
                    changed = True
                else:
                    i += chunk
            if not changed:
                chunk //= 2
        data = b"".join(pieces)
        print("%s: %d bytes left" % (unit, len(data)))
    with open(out, "wb") as f:
        f.write(data)
    shutil.rmtree(work)


if __name__ == "__main__":
    main()
