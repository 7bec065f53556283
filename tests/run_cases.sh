#!/usr/bin/env bash
# Golden-case runner.
#
#   run_cases.sh [-k] ASSEMBLER CASES_DIR [FILTER]
#
# Every CASES_DIR/AREA/NAME.asm is one case (files in subfolders of AREA are
# not cases, so included files go there or take another extension). The AREA
# folder is copied into a fresh scratch directory (symbolic links followed),
# NAME.gen (if any) is run there with bash and CASES_DIR set, and the
# assembler is started there with the options of NAME.args (one line, split
# into words; the generator may write it), then --raw=NAME.raw when NAME.bin
# exists, --lst=NAME.lst.out when NAME.lst exists, then NAME.asm. When the
# options contain the word @SRC@, the source name goes there instead; the word
# @NOSRC@ is dropped and no source name is given at all.
#
# Compared: the console output (with the summary's time masked as X, the
# scratch path shown as @DIR@ and a last line "exit: N") with NAME.out, the raw
# file with NAME.bin, the listing with NAME.lst, and every file under
# NAME.files/ with the file of the same relative name in the scratch directory.
# NAME.check (if any) is run with bash in the scratch directory after the
# assembly; what it prints follows the "exit: N" line and is compared too (for
# what no expected file can hold: sizes of huge files, files that must not
# exist, sources that must not change).
#
#   -k      keep the scratch directories (their paths are printed)
#   FILTER  run only the cases whose AREA/NAME contains this text
set -u
export LC_ALL=C

keep=0
positional=()
for arg in "$@"; do
  case "$arg" in
    -k) keep=1 ;;
    *) positional+=("$arg") ;;
  esac
done
if [ ${#positional[@]} -lt 2 ]; then
  echo "usage: $0 [-k] ASSEMBLER CASES_DIR [FILTER]" >&2
  exit 2
fi
assembler=$(realpath "${positional[0]}")
cases_dir=$(realpath "${positional[1]}")
filter=${positional[2]:-}
if [ ! -x "$assembler" ]; then
  echo "assembler not found: ${positional[0]}" >&2
  exit 2
fi

scratch_root=$(realpath "$(mktemp -d "${TMPDIR:-/tmp}/brimvex-cases.XXXXXX")")
if [ $keep -eq 0 ]; then
  trap 'rm -rf "$scratch_root"' EXIT
fi

passed=0
failed=0
failures=()

# Shows two binary files as hex and their difference.
show_binary_diff() {
  local expected=$1 actual=$2
  echo "--- expected $(basename "$expected") ($(stat -c %s "$expected") bytes)"
  od -An -tx1 -v "$expected"
  if [ -f "$actual" ]; then
    echo "+++ actual $(basename "$actual") ($(stat -c %s "$actual") bytes)"
    od -An -tx1 -v "$actual"
    diff -u <(od -An -tx1 -v -w1 "$expected") <(od -An -tx1 -v -w1 "$actual") | sed -n '3,40p'
  else
    echo "+++ actual: file not written"
  fi
}

# Runs one case; prints its diagnostics and returns non-zero when it fails.
run_case() {
  local area_dir=$1 name=$2 work=$3
  local ok=0

  cp -RL "$area_dir/." "$work/" || return 1
  cd "$work" || return 1

  if [ -f "$name.gen" ]; then
    if ! CASES_DIR="$cases_dir" bash "$name.gen" </dev/null; then
      echo "generator $name.gen failed"
      return 1
    fi
  fi

  local args=()
  if [ -f "$name.args" ]; then
    read -r -a args <"$name.args" || true
  fi
  local has_src=0 i
  for i in "${!args[@]}"; do
    if [ "${args[$i]}" = "@SRC@" ]; then
      args[i]="$name.asm"
      has_src=1
    elif [ "${args[$i]}" = "@NOSRC@" ]; then
      unset 'args[i]'
      has_src=1
    fi
  done
  args=("${args[@]}")
  [ -f "$name.bin" ] && args+=("--raw=$name.raw")
  [ -f "$name.lst" ] && args+=("--lst=$name.lst.out")
  [ $has_src -eq 0 ] && args+=("$name.asm")

  local status
  timeout 60 "$assembler" "${args[@]}" </dev/null >"$name.console" 2>&1
  status=$?
  sed -E -e 's/work time: [0-9]+(\.[0-9]+)? seconds/work time: X seconds/' \
         -e "s#$work#@DIR@#g" "$name.console" >"$name.actual"
  printf 'exit: %d\n' "$status" >>"$name.actual"
  if [ -f "$name.check" ]; then
    bash "$name.check" </dev/null >>"$name.actual" 2>&1
  fi

  if [ ! -f "$name.out" ]; then
    echo "missing $name.out; the console output was:"
    cat "$name.actual"
    ok=1
  elif ! diff -u "$name.out" "$name.actual" >"$name.diff"; then
    echo "console output differs:"
    cat "$name.diff"
    ok=1
  fi

  if [ -f "$name.bin" ] && ! cmp -s "$name.bin" "$name.raw"; then
    echo "raw output differs:"
    show_binary_diff "$name.bin" "$name.raw"
    ok=1
  fi

  if [ -f "$name.lst" ]; then
    if [ ! -f "$name.lst.out" ]; then
      echo "listing not written"
      ok=1
    elif ! diff -u "$name.lst" "$name.lst.out" >"$name.lst.diff"; then
      echo "listing differs:"
      cat "$name.lst.diff"
      ok=1
    fi
  fi

  if [ -d "$area_dir/$name.files" ]; then
    local expected rel
    while IFS= read -r -d '' expected; do
      rel=${expected#"$area_dir/$name.files/"}
      if [ ! -f "$work/$rel" ]; then
        echo "file $rel not written"
        ok=1
      elif ! cmp -s "$expected" "$work/$rel"; then
        echo "file $rel differs:"
        if grep -qI . "$expected" 2>/dev/null || [ ! -s "$expected" ]; then
          diff -u "$expected" "$work/$rel"
        else
          show_binary_diff "$expected" "$work/$rel"
        fi
        ok=1
      fi
    done < <(find "$area_dir/$name.files" -type f -print0 | sort -z)
  fi
  return $ok
}

while IFS= read -r -d '' source; do
  area_dir=$(dirname "$source")
  area=$(basename "$area_dir")
  name=$(basename "$source" .asm)
  id="$area/$name"
  if [ -n "$filter" ] && [[ "$id" != *"$filter"* ]]; then
    continue
  fi
  work="$scratch_root/$area/$name"
  mkdir -p "$work"
  if report=$( (run_case "$area_dir" "$name" "$work") 2>&1 ); then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    failures+=("$id")
    echo "FAIL $id"
    printf '%s\n' "$report" | sed 's/^/    /'
  fi
  [ $keep -eq 1 ] && echo "kept $id in $work"
done < <(find "$cases_dir" -mindepth 2 -maxdepth 2 -name '*.asm' -print0 | sort -z)

if [ ${#failures[@]} -gt 0 ]; then
  echo "Failing cases:"
  printf '  %s\n' "${failures[@]}"
fi
echo "$passed passed, $failed failed"
if [ $((passed + failed)) -eq 0 ]; then
  echo "no case matched" >&2
  exit 1
fi
[ $failed -eq 0 ]
