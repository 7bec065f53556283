#!/usr/bin/env bash
# Replays saved inputs (AFL crashes and hangs, files of fuzz/crashes) with the
# symbolising sanitizer build and prints, per input, the exit status, the time
# taken and the first sanitizer line.
#
#   fuzz/replay.sh [-b BINARY] [-t SECONDS] [-i INCDIR] [-a "OPTIONS"] FILE...
#
# Each input runs as main.asm in a fresh directory holding a copy of INCDIR
# (the files that generated inputs include). OPTIONS (one word list) go before
# main.asm. Files come last, so that xargs can append them.
set -u

here=$(cd "$(dirname "$0")" && pwd)
binary=$(cd "$here/.." && pwd)/build-fuzz/brimvex
limit=10
incdir=""
opts=()
while getopts "b:t:i:a:h" opt; do
  case $opt in
    b) binary=$OPTARG ;;
    t) limit=$OPTARG ;;
    i) incdir=$OPTARG ;;
    a) read -r -a opts <<<"$OPTARG" ;;
    *) sed -n '2,10p' "$0"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
inputs=("$@")

export ASAN_OPTIONS=exitcode=86:detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=exitcode=87:print_stacktrace=1:halt_on_error=1
for f in "${inputs[@]}"; do
  work=$(mktemp -d)
  [ -n "$incdir" ] && cp -r "$incdir/." "$work/"
  cp "$f" "$work/main.asm"
  start=$(date +%s.%N)
  (cd "$work" && timeout "$limit" "$binary" "${opts[@]}" main.asm >out.txt 2>&1 </dev/null)
  rc=$?
  took=$(echo "$(date +%s.%N) - $start" | bc)
  sig=$(grep -aEm1 '^SUMMARY: |runtime error:' "$work/out.txt")
  printf '%s: exit %s, %.2f s %s\n' "$f" "$rc" "$took" "$sig"
  rm -rf "$work"
done
