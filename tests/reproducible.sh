#!/usr/bin/env bash
# The same sources and options give the same files, byte for byte, whatever
# the folder they are assembled in, the time zone, the locale, the time of
# day and what the memory held before.
#
#   reproducible.sh ASSEMBLER EXAMPLES_DIR
#
# Every example is assembled twice with every output option, in two folders
# of different absolute paths, under different TZ and LC_ALL, a second
# apart, the second time with glibc filling fresh heap memory with a
# pattern (MALLOC_PERTURB_), so that a byte left uninitialised shows. Every
# file either run writes is compared, whatever writes it, and none may hold
# the absolute path of its folder.
set -u

if [ $# -ne 2 ]; then
  echo "usage: $0 ASSEMBLER EXAMPLES_DIR" >&2
  exit 2
fi
assembler=$(realpath "$1")
examples=$(realpath "$2")
. "$(dirname "${BASH_SOURCE[0]}")/example_options.sh"

scratch=$(realpath "$(mktemp -d "${TMPDIR:-/tmp}/brimvex-repro.XXXXXX")")
trap 'rm -rf "$scratch"' EXIT

passed=0
failed=0
fail() {
  echo "FAIL $1"
  failed=$((failed + 1))
}

# Runs one example in a fresh copy of the examples; the options name every
# file the command line can ask for.
assemble() {
  local folder=$1 name=$2
  shift 2
  mkdir -p "$folder"
  cp -RL "$examples/." "$folder/"
  # shellcheck disable=SC2046
  (cd "$folder" && env "$@" "$assembler" --nologo $(example_options "$name") --lst="$name.lst" --lstlab --sym="$name.sym" \
     --exp="$name.exp" --raw="$name.raw" --dep="$name.d" --memmap="$name.svg" "$name.asm" >"$folder.console" 2>&1)
}

names=()
for source in "$examples"/*.asm; do names+=("$(basename "$source" .asm)"); done
for name in "${names[@]}"; do
  assemble "$scratch/first/$name" "$name" TZ=UTC0 LC_ALL=C
done
# The second runs start in another second of the day.
sleep 1
for name in "${names[@]}"; do
  first="$scratch/first/$name"
  second="$scratch/a/much/longer/second/path/$name"
  [ -f "$first/$name.d" ] || { fail "$name: the first run failed"; cat "$first.console"; continue; }
  assemble "$second" "$name" TZ=XYZ-12:45 LC_ALL=C.UTF-8 LANG=C.UTF-8 MALLOC_PERTURB_=165 ||
    { fail "$name: the second run failed"; cat "$second.console"; continue; }

  ok=1
  if ! diff <(cd "$first" && find . -type f | sort) <(cd "$second" && find . -type f | sort) >/dev/null; then
    echo "$name: the runs wrote different files"
    diff <(cd "$first" && find . -type f | sort) <(cd "$second" && find . -type f | sort)
    ok=0
  fi
  written=0
  while IFS= read -r -d '' file; do
    rel=${file#"$first/"}
    [ -f "$examples/$rel" ] && cmp -s "$examples/$rel" "$file" && continue  # an input
    written=$((written + 1))
    if ! cmp "$file" "$second/$rel"; then
      ok=0
    fi
    if grep -qF -e "$scratch" "$file" || grep -qF -e "$scratch" "$second/$rel"; then
      echo "$name: $rel holds an absolute path"
      ok=0
    fi
  done < <(find "$first" -type f -print0)
  if [ $written -lt 4 ]; then
    echo "$name: only $written files written"
    ok=0
  fi
  if [ $ok -eq 1 ]; then
    passed=$((passed + 1))
  else
    fail "$name"
  fi
done

echo "$passed passed, $failed failed"
[ $failed -eq 0 ] && [ $passed -gt 0 ]
