#!/usr/bin/env bash
# Read-backs of the machine files by tools no one here wrote.
#
#   run_peers.sh ASSEMBLER HARNESS CASES_DIR [FILTER]
#
# Every CASES_DIR/NAME.sh is one check. It runs with bash in a fresh scratch
# copy of CASES_DIR, with BRIMVEX (the assembler) and ZX_RUN (the
# libspectrum/z80ex harness beside this script) set; it assembles its
# sources and reads the results back with fuse-emulator-utils (tzxlist,
# tapeconv, listbasic, snapdump, snapconv, scl2trd), the harness, od and
# checkers in python3, or compares them with what Debian's z80asm writes,
# or renders them with rsvg-convert; the function assemble
# runs the assembler with --nologo and drops the time from the summary. Its standard output and
# standard error are compared with NAME.expect, or with NAME.$ROMS.expect when the
# real-ROM runs (ROMS names the set of ROMs, see run_rom.sh) expect something
# else on that set. A check that exits with 77 is skipped, its output shown.
set -u
export LC_ALL=C

if [ $# -lt 3 ]; then
  echo "usage: $0 ASSEMBLER HARNESS CASES_DIR [FILTER]" >&2
  exit 2
fi
BRIMVEX=$(realpath "$1")
ZX_RUN=$(realpath "$2")
cases_dir=$(realpath "$3")
filter=${4:-}
export BRIMVEX ZX_RUN

# Assembles quietly: the pass lines and messages, the summary without its time.
assemble() {
  "$BRIMVEX" --nologo "$@" 2>&1 | sed -E 's/, work time: [0-9.]+ seconds//'
  return "${PIPESTATUS[0]}"
}
export -f assemble

missing=""
for tool in tzxlist tapeconv listbasic snapdump snapconv scl2trd z80asm rsvg-convert python3 od cmp; do
  command -v "$tool" >/dev/null 2>&1 || missing="$missing $tool"
done
[ -x "$ZX_RUN" ] || missing="$missing zx_run"
if [ -n "$missing" ]; then
  echo "missing:$missing (the test command installs fuse-emulator-utils, libspectrum-dev, libz80ex-dev, z80asm and librsvg2-bin)"
  echo "0 passed, 1 failed"
  exit 1
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/brimvex-peers.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

passed=0
failed=0
skipped=0
for check in "$cases_dir"/*.sh; do
  name=$(basename "$check" .sh)
  if [ -n "$filter" ] && [[ "$name" != *"$filter"* ]]; then continue; fi
  work="$scratch/$name"
  mkdir -p "$work"
  cp -RL "$cases_dir/." "$work/"
  (cd "$work" && timeout 60 bash "$name.sh" </dev/null >"$name.actual" 2>&1)
  status=$?
  expect="$cases_dir/$name.expect"
  if [ -n "${ROMS:-}" ] && [ -f "$cases_dir/$name.$ROMS.expect" ]; then expect="$cases_dir/$name.$ROMS.expect"; fi
  if [ $status -eq 77 ]; then
    skipped=$((skipped + 1))
    echo "SKIP $name: $(head -n 1 "$work/$name.actual")"
  elif [ -f "$expect" ] && diff -u "$expect" "$work/$name.actual" >"$work/$name.diff"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL $name"
    if [ -f "$expect" ]; then sed 's/^/    /' "$work/$name.diff"
    else echo "    missing $(basename "$expect"); the output was:"; sed 's/^/    /' "$work/$name.actual"; fi
  fi
done
if [ $skipped -gt 0 ]; then echo "$passed passed, $failed failed, $skipped skipped"
else echo "$passed passed, $failed failed"; fi
[ $((passed + failed)) -gt 0 ] && [ $failed -eq 0 ]
