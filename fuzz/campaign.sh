#!/usr/bin/env bash
# Runs the sanitizer build of the assembler on generated hostile sources and
# reports every run that crashes, hangs, exits with a status other than 0 or 1
# or prints a sanitizer report.
#
#   fuzz/campaign.sh [-n N] [-j JOBS] [-s SEED] [-b BINARY] [-r RELEASE] [-o OUTDIR] [-t SECONDS]
#
# With -r, a run that times out is repeated with the RELEASE build (no
# sanitizers) and three times the limit; one that then finishes is filed as
# "slow" (sanitizer overhead) rather than "timeout".
# N defaults to 40 inputs, JOBS to the number of cores, SEED to the clock.
# Without -b the sanitizer build is made in build-fuzz inside the checkout.
# Each run happens in its own scratch directory; failing ones are kept under
# OUTDIR/faults/seed-S with the exact command in 'cmd' (rerun it from there),
# and OUTDIR/report.txt groups them by their first sanitizer line.
set -u

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/.." && pwd)
count=40
jobs=$(nproc 2>/dev/null || echo 2)
seed=$(date +%s)
binary=""
release=""
outdir=""
limit=10

while getopts "n:j:s:b:r:o:t:h" opt; do
  case $opt in
    n) count=$OPTARG ;;
    j) jobs=$OPTARG ;;
    s) seed=$OPTARG ;;
    b) binary=$OPTARG ;;
    r) release=$OPTARG ;;
    o) outdir=$OPTARG ;;
    t) limit=$OPTARG ;;
    *) sed -n '2,16p' "$0"; exit 2 ;;
  esac
done

if [ -z "$binary" ]; then
  build=$repo/build-fuzz
  binary=$build/brimvex
  if [ ! -x "$binary" ]; then
    cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DBRIMVEX_SANITIZE=ON \
      -DBRIMVEX_TESTS=OFF -DBRIMVEX_NO_PROGRAMS=ON >/dev/null && cmake --build "$build" -j"$jobs" >/dev/null || exit 2
  fi
fi
binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")
[ -x "$binary" ] || { echo "no program at $binary" >&2; exit 2; }
[ -n "$outdir" ] || outdir=$(mktemp -d /tmp/brimvex-fuzz.XXXXXX)
mkdir -p "$outdir/faults" "$outdir/scratch"
outdir=$(cd "$outdir" && pwd)

# Seeds for the mutating mode: the golden cases and the example (not the
# saved faults, which would only find the known hangs again).
mapfile -t seedfiles < <(find "$repo/tests/cases" "$repo/examples" -name '*.asm' 2>/dev/null | sort)

# The program writes whatever file names the source gives; as root it runs
# under an unprivileged id so that a stray name cannot land outside scratch.
runas=()
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
  runas=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi

export ASAN_OPTIONS=exitcode=86:detect_leaks=1:abort_on_error=0:symbolize=1:allocator_may_return_null=1
export UBSAN_OPTIONS=exitcode=87:print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=exitcode=88

one() {
  local i=$1 s dir opts=() files=() n k
  s=$((seed + i))
  dir=$outdir/scratch/$s
  python3 "$here/gen.py" "$s" "$dir" "${seedfiles[@]}" || return 0
  RANDOM=$s
  local pool=(--lst=l.lst -lst=l.lst --lstlab --sym=s.sym --exp=e.exp --raw=r.raw -raw=r.raw
    --raw= --lst= --fullpath --reversepop --nologo --nofakes --dos866 --dirbol --zxnext -isub -Isub
    --inc=sub -i --i=x --msg=all --msg=error --lst --raw --sym --inc --exp --bogus -
    --msg-format=gnu --msg-format=gnu --msg-format=xml --dep=d.d --dep=main.asm --dep=sub
    -- ---x --raw=sub --lst=sub --sym=sub --exp=sub --raw=/nonexistent/r --raw=main.asm
    --lst=inc0.asm --inc=/nonexistent --lst=r.raw --sym=l.lst --lst-format=z80asm
    --lst-format=default --lst-format=x --lst-format --memmap=m.map --memmap=m.svg --memmap=
    --memmap --memmap=main.asm --memmap=l.lst)
  n=$((RANDOM % 6))
  for ((k = 0; k < n; k++)); do opts+=("${pool[RANDOM % ${#pool[@]}]}"); done
  case $((RANDOM % 40)) in
    0) opts+=("--raw=$(printf 'r%.0s' {1..2100})") ;;
    1) opts+=("-I$(printf 'd%.0s' {1..3000})") ;;
    2) opts+=("--lst=$(printf 'x%.0s' {1..2047})") ;;
  esac
  files=(main.asm)
  case $((RANDOM % 30)) in
    0) files+=(main.asm) ;;
    1) [ -f "$dir/inc0.asm" ] && files+=(inc0.asm) ;;
    2) files+=(missing.asm) ;;
    3) for ((k = 0; k < 130; k++)); do files+=(main.asm); done ;;
    4) cp "$dir/main.asm" "$dir/$(printf 'n%.0s' {1..250}).asm"
       files=("$(printf 'n%.0s' {1..250}).asm") ;;
    5) files=() ;;
    6) files=(sub main.asm) ;;
    7) files=(/dev/null main.asm /dev/null) ;;
    8) files=(sub/inc0.asm) ;;
  esac
  chmod -R a+rwX "$dir"
  (cd "$dir" && ulimit -f 65536 && ulimit -c 0 &&
    timeout -k 2 "$limit" "${runas[@]}" "$binary" "${opts[@]}" "${files[@]}" \
      >stdout.txt 2>stderr.txt </dev/null) 2>/dev/null
  local rc=$? why=""
  if grep -qaE 'ERROR: (Address|Leak)Sanitizer|runtime error:|Sanitizer:DEADLYSIGNAL|SUMMARY: [A-Za-z]+Sanitizer' \
      "$dir/stderr.txt" "$dir/stdout.txt" 2>/dev/null; then
    why=sanitizer
  elif [ $rc = 124 ] || [ $rc = 137 ]; then
    why=timeout
    if [ -n "$release" ] && (cd "$dir" && ulimit -f 65536 && timeout -k 2 "$((limit * 3))" \
        "${runas[@]}" "$release" "${opts[@]}" "${files[@]}" >/dev/null 2>&1 </dev/null
        r=$?; [ $r != 124 ] && [ $r != 137 ]); then
      why=slow
    fi
  elif [ $rc = 153 ]; then
    why=file-size-limit
  elif [ $rc != 0 ] && [ $rc != 1 ]; then
    why="exit-$rc"
  fi
  if [ -n "$why" ]; then
    printf '%s\n' "$rc" >"$dir/rc"
    printf '%s\n' "$why" >"$dir/why"
    printf 'cd %q && timeout %s %q' "$outdir/faults/seed-$s" "$limit" "$binary" >"$dir/cmd"
    printf ' %q' "${opts[@]}" "${files[@]}" >>"$dir/cmd"
    echo >>"$dir/cmd"
    mv "$dir" "$outdir/faults/seed-$s"
    echo "seed $s: $why"
  else
    rm -rf "$dir"
  fi
}
export -f one
export seed outdir here binary release limit
# Arrays do not survive export; pass them through the environment as text.
export SEEDFILES="${seedfiles[*]}" RUNAS="${runas[*]}"

echo "seed $seed, $count inputs, $jobs jobs, program $binary, results in $outdir"
seq 0 $((count - 1)) | xargs -P "$jobs" -I{} bash -c \
  'read -r -a seedfiles <<<"$SEEDFILES"; read -r -a runas <<<"$RUNAS"; one "$@"' _ {} |
  tee "$outdir/log.txt"

# Group the kept runs by what went wrong: the sanitizer's summary or the first
# runtime-error line, else the kind of failure.
{
  for f in "$outdir"/faults/seed-*; do
    [ -d "$f" ] || continue
    sig=$(grep -aEm1 '^SUMMARY: |runtime error:' "$f/stderr.txt" | sed -E 's@/[^ ]*/src/@src/@')
    [ -n "$sig" ] || sig="$(cat "$f/why") (exit status $(cat "$f/rc"))"
    printf '%s\t%s\n' "$sig" "$(basename "$f")"
  done | sort | awk -F'\t' '{ n[$1]++; if (!($1 in ex)) ex[$1] = $2 }
    END { for (s in n) printf "%5d  %s  (e.g. %s)\n", n[s], s, ex[s] }' | sort -rn
} >"$outdir/report.txt"
faults=$(find "$outdir/faults" -mindepth 1 -maxdepth 1 -type d | wc -l)
echo "$faults of $count runs failed; grouped in $outdir/report.txt"
cat "$outdir/report.txt"
[ "$faults" = 0 ]
