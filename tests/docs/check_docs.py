#!/usr/bin/env python3
"""Checks the manual pages against the program.

    check_docs.py BRIMVEX SOURCE_ROOT

1. Both pages render without a warning, with groff -ww and with man -l.
2. Every option of the usage text is described in the OPTIONS section of
   brimvex(1), and every name of the directive table in the DIRECTIVES
   section of brimvex(5), each as an entry heading; and every option with
   an entry in OPTIONS is listed in the usage text.
3. Every example marked ".\\" case: AREA/NAME" appears word for word in the
   golden case tests/cases/AREA/NAME.asm (which checks what it produces), and
   every example marked ".\\" args: AREA/NAME" is the command line of that
   case (NAME.args without @NOSRC@). Each example line must also render as
   written, so that it can be copied from a terminal.

Prints one line per problem and "N passed, N failed" at the end.
"""
import os
import re
import subprocess
import sys

PAGES = ("docs/brimvex.1", "docs/brimvex.5")

# The escapes an example may use, and what they stand for.
EXAMPLE_ESCAPES = {
    r"\-": "-", r"\e": "\\", r"\&": "", r"\(aq": "'", r"\(dq": '"',
    r"\(ti": "~", r"\(ha": "^", r"\(ga": "`",
}
ESCAPE_PATTERN = re.compile(r"\\\(..|\\.")

problems = []
checks = 0


def check(ok, message):
    global checks
    checks += 1
    if not ok:
        problems.append(message)


def run(command, env=None):
    return subprocess.run(command, capture_output=True, text=True, env=env)


def render(page):
    """The page as plain UTF-8 text, one paragraph per line where possible."""
    env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8")
    result = run(["groff", "-man", "-t", "-Tutf8", "-rLL=200n", "-P-cbou", page], env)
    return result.stdout.splitlines()


def section(lines, title):
    """The lines of one top-level section of a rendered page."""
    out, inside = [], False
    for line in lines:
        if line and not line[0].isspace():
            inside = line.strip() == title
            continue
        if inside:
            out.append(line)
    return out


def headings(lines):
    """Entry headings of a section: the lines at the tag indent."""
    return [line for line in lines if re.match(r"^ {7}\S", line)]


def check_rendering(root):
    for page in PAGES:
        path = os.path.join(root, page)
        result = run(["groff", "-ww", "-man", "-t", "-z", path])
        check(result.returncode == 0 and not result.stderr,
              f"{page}: groff -ww warns: {result.stderr.strip()}")
        env = dict(os.environ, MANWIDTH="80", LANG="C.UTF-8", LC_ALL="C.UTF-8")
        env.pop("MANPAGER", None)
        try:
            result = run(["man", "--warnings", "-l", path], env)
            check(result.returncode == 0 and not result.stderr,
                  f"{page}: man -l warns: {result.stderr.strip()}")
        except FileNotFoundError:
            check(False, "man is not installed (Debian package man-db)")


def usage_options(brimvex):
    usage = run([brimvex]).stdout
    options = []
    for line in usage.splitlines():
        if not line.startswith("  -"):
            continue
        # Names may hold dashes (--lst-format): the whole name is checked.
        for match in re.finditer(r"(?<![\w-])(--?[A-Za-z][A-Za-z0-9]*(?:-[A-Za-z0-9]+)*)(=[a-z]+\b|<)?", line):
            name, tail = match.group(1), match.group(2) or ""
            options.append((name + tail, tail == "<"))
    return options


def check_options(root, brimvex):
    options = usage_options(brimvex)
    check(len(options) >= 17, f"usage text: only {len(options)} options found")
    heads = "\n".join(headings(section(render(os.path.join(root, PAGES[0])), "OPTIONS")))
    for text, prefix in options:
        name = text.rstrip("<")
        # A prefix option (-i<path>) is followed by its value; the others end
        # where the name ends (--lst must not be found in --lstlab or --lst-format).
        end = "" if prefix else r"(?![A-Za-z0-9]|-[A-Za-z])"
        pattern = r"(?<![\w-])" + re.escape(name) + end
        check(re.search(pattern, heads), f"brimvex.1: option {name} has no entry in OPTIONS")
    # And the other way round: every option the manual gives an entry (a
    # heading line that starts with a dash) is one the usage text lists.
    listed = {text.rstrip("<").split("=")[0] for text, _ in options}
    for head in headings(section(render(os.path.join(root, PAGES[0])), "OPTIONS")):
        entry = head.strip()
        if not entry.startswith("-"):
            continue
        for match in re.finditer(r"(?<![\w-])(--?[A-Za-z][A-Za-z0-9]*(?:-[A-Za-z0-9]+)*)", entry.split("  ")[0]):
            name = match.group(1)
            known = name in listed or any(name.startswith(p) and prefix for p, prefix in
                                          ((t.rstrip("<"), t.endswith("<")) for t, _ in options))
            check(known, f"brimvex.1: option {name} has an entry in OPTIONS but is not in the usage text")


def directive_names(root):
    text = open(os.path.join(root, "src/directives/directive_table.cpp")).read()
    table = text[text.index("kDirectives[]"):]
    table = table[:table.index("};")]
    return re.findall(r'\{"([a-z0-9]+)",', table)


def check_directives(root):
    names = directive_names(root)
    check(len(names) == 85, f"directive table: {len(names)} names found, 85 expected")
    words = set()
    for line in headings(section(render(os.path.join(root, PAGES[1])), "DIRECTIVES")):
        words.update(re.findall(r"[A-Z][A-Z0-9]*", line))
    for name in names:
        check(name.upper() in words, f"brimvex.5: directive {name.upper()} has no entry in DIRECTIVES")


def unescape(line, where):
    def replace(match):
        escape = match.group(0)
        if escape not in EXAMPLE_ESCAPES:
            check(False, f"{where}: escape {escape} cannot be checked in an example")
            return escape
        return EXAMPLE_ESCAPES[escape]
    return ESCAPE_PATTERN.sub(replace, line)


def examples(path):
    """(kind, case, lines, line number) of every marked example of a page."""
    found, marker = [], None
    lines = open(path).read().splitlines()
    i = 0
    while i < len(lines):
        match = re.match(r'^\.\\" (case|args): (\S+)$', lines[i])
        if match:
            marker = (match.group(1), match.group(2), i + 1)
        elif lines[i] == ".EX" and marker:
            body = []
            i += 1
            while i < len(lines) and lines[i] != ".EE":
                body.append(lines[i])
                i += 1
            found.append((marker[0], marker[1], body, marker[2]))
            marker = None
        elif marker and lines[i] and not lines[i].startswith('.\\"'):
            check(False, f"{path}:{marker[2]}: marker not followed by .EX")
            marker = None
        i += 1
    return found


def check_examples(root):
    total = 0
    for page in PAGES:
        path = os.path.join(root, page)
        rendered = {line.strip() for line in render(path)}
        for kind, case, body, number in examples(path):
            total += 1
            where = f"{page}:{number}"
            # Groff versions differ in how they render these characters;
            # escaped, they render as the ASCII character everywhere.
            for line in body:
                bare = re.sub(r"\\\(..|\\.", "", line)
                check(not re.search(r"[-'`^~]", bare),
                      f"{where}: write - ' ` ^ ~ as \\- \\(aq \\(ga \\(ha \\(ti: {line}")
            text = [unescape(line, where) for line in body]
            for line in text:
                check("\t" not in line, f"{where}: tab in an example")
                check(not line.strip() or line.strip() in rendered,
                      f"{where}: example line does not render as written: {line.strip()}")
            base = os.path.join(root, "tests/cases", case)
            if kind == "case":
                try:
                    source = open(base + ".asm").read()
                except OSError:
                    check(False, f"{where}: golden case {case}.asm missing")
                    continue
                check("\n".join(text) + "\n" in source,
                      f"{where}: example not found word for word in {case}.asm")
            else:
                words = " ".join(text).split()
                try:
                    args = open(base + ".args").read().split()
                except OSError:
                    check(False, f"{where}: golden case {case}.args missing")
                    continue
                args = [word for word in args if word != "@NOSRC@"]
                check(words[:1] == ["brimvex"] and words[1:] == args,
                      f"{where}: command differs from {case}.args: {' '.join(args)}")
    check(total >= 40, f"only {total} checked examples found")


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    brimvex, root = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    check_rendering(root)
    check_options(root, brimvex)
    check_directives(root)
    check_examples(root)
    for problem in problems:
        print(problem)
    print(f"{checks - len(problems)} passed, {len(problems)} failed")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
