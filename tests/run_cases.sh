#!/usr/bin/env bash
# Golden-case runner.
#
#   run_cases.sh [-k] [-w] [-x AREA/NAME]... ASSEMBLER CASES_DIR [FILTER]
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
#   -w      ASSEMBLER is the Windows program, run with wine ($WINE, default
#           "wine"; tests/wine/run_wine.sh prepares the prefix and the server)
#   -x ID   skip the case AREA/NAME (counted as skipped)
#   FILTER  run only the cases whose AREA/NAME contains this text
#
# With -w the runner takes for equal only what Windows writes differently by
# right: line ends of text (the console, the listing and the text files of
# NAME.files/ are written in text mode, CR LF for each LF, which is checked
# and then undone), and the scratch path as Windows spells it (drive letter,
# backslashes, also those of the rest of that path) for @DIR@. A case whose
# subject is POSIX-only (devices, POSIX programs started by SHELLEXEC) has
# its Windows outcome in NAME.win.out, taken instead of NAME.out, and a file
# that names files found through a search (a dependency file) may have its
# Windows form, with the system's separator, in NAME.win.files/; one that
# cannot run on Windows at all has a file NAME.posix that says why, and is
# skipped. CASE_TIMEOUT is the seconds an assembly may take (60).
set -u
export LC_ALL=C

keep=0
windows=0
positional=()
excluded=()
while [ $# -gt 0 ]; do
  case "$1" in
    -k) keep=1 ;;
    -w) windows=1 ;;
    -x) excluded+=("${2:-}"); shift ;;
    *) positional+=("$1") ;;
  esac
  shift
done
if [ ${#positional[@]} -lt 2 ]; then
  echo "usage: $0 [-k] [-w] [-x AREA/NAME]... ASSEMBLER CASES_DIR [FILTER]" >&2
  exit 2
fi

is_excluded() {
  local id=$1 x
  for x in "${excluded[@]}"; do [ "$x" = "$id" ] && return 0; done
  return 1
}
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

run_assembler=("$assembler")
if [ $windows -eq 1 ]; then
  run_assembler=("${WINE:-wine}" "$assembler")
  # The scratch root as the Windows program sees it (Z:\tmp\...).
  windows_root=$(${WINEPATH_COMMAND:-winepath} -w "$scratch_root" 2>/dev/null | tr -d '\r')
  if [ -z "$windows_root" ]; then
    echo "winepath cannot name $scratch_root" >&2
    exit 2
  fi
fi

# Undoes the text mode of a file written by the Windows program: succeeds,
# writing the file with LF line ends to OUT, only when every LF of FILE
# follows a CR.
from_text_mode() {
  local file=$1 out=$2
  perl -0777 -ne 'exit 1 if /(?<!\r)\n/; s/\r\n/\n/g; print' "$file" >"$out"
}

# Whether ACTUAL is the text-mode form of EXPECTED (a text file: no NUL).
same_in_text_mode() {
  local expected=$1 actual=$2
  [ $windows -eq 1 ] || return 1
  grep -qP '\x00' "$expected" && return 1
  from_text_mode "$actual" "$actual.lf" && cmp -s "$expected" "$actual.lf"
}

passed=0
failed=0
skipped=0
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
  # Generators and checks of the Windows cases name the scratch directory
  # as the Windows program sees it.
  [ $windows -eq 1 ] && export WINDOWS_DIR="$windows_root\\${work#"$scratch_root/"}" && WINDOWS_DIR=${WINDOWS_DIR//\//\\}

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
  timeout "${CASE_TIMEOUT:-60}" "${run_assembler[@]}" "${args[@]}" </dev/null >"$name.console" 2>&1
  status=$?
  if [ $windows -eq 1 ]; then
    # Programs that SHELLEXEC starts may write LF alone: only CRs before
    # LFs go. The scratch path ends at a blank, '(' or ':'.
    perl -pe '
      BEGIN { $w = $ENV{WINDOWS_DIR}; }
      s/\r\n/\n/g;
      s/\Q$w\E([^\s(:]*)/"\@DIR\@" . ($1 =~ tr{\\}{\/}r)/ge;' "$name.console" >"$name.console.lf"
    mv "$name.console.lf" "$name.console"
  fi
  sed -E -e 's/work time: [0-9]+(\.[0-9]+)? seconds/work time: X seconds/' \
         -e "s#$work#@DIR@#g" "$name.console" >"$name.actual"
  printf 'exit: %d\n' "$status" >>"$name.actual"
  if [ -f "$name.check" ]; then
    if [ $windows -eq 1 ]; then
      # What a check shows of the text files written comes in their text mode.
      bash "$name.check" </dev/null 2>&1 | perl -pe 's/\r\n/\n/g' >>"$name.actual"
    else
      bash "$name.check" </dev/null >>"$name.actual" 2>&1
    fi
  fi

  local expected_out=$name.out
  [ $windows -eq 1 ] && [ -f "$name.win.out" ] && expected_out=$name.win.out
  if [ ! -f "$expected_out" ]; then
    echo "missing $expected_out; the console output was:"
    cat "$name.actual"
    ok=1
  elif ! diff -u "$expected_out" "$name.actual" >"$name.diff"; then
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
    if [ $windows -eq 1 ] && [ -f "$name.lst.out" ]; then
      if from_text_mode "$name.lst.out" "$name.lst.lf"; then
        mv "$name.lst.lf" "$name.lst.out"
      else
        echo "listing not written in text mode (an LF without its CR)"
        ok=1
      fi
    fi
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
      [ $windows -eq 1 ] && [ -f "$area_dir/$name.win.files/$rel" ] && expected=$area_dir/$name.win.files/$rel
      if [ ! -f "$work/$rel" ]; then
        echo "file $rel not written"
        ok=1
      elif ! cmp -s "$expected" "$work/$rel" && ! same_in_text_mode "$expected" "$work/$rel"; then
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
  if is_excluded "$id" || { [ $windows -eq 1 ] && [ -f "$area_dir/$name.posix" ]; }; then
    skipped=$((skipped + 1))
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
if [ $skipped -gt 0 ]; then
  echo "$passed passed, $failed failed, $skipped skipped"
else
  echo "$passed passed, $failed failed"
fi
if [ $((passed + failed)) -eq 0 ]; then
  echo "no case matched" >&2
  exit 1
fi
[ $failed -eq 0 ]
