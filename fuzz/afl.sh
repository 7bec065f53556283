#!/usr/bin/env bash
# Coverage-guided fuzzing of the assembler with AFL++ (Debian package afl++),
# seeded with generated sources and the golden cases.
#
#   fuzz/afl.sh [-j INSTANCES] [-d SECONDS] [-o OUTDIR] [-c SEEDS]
#
# Builds the program with afl-clang-fast++ and the sanitizers in
# ../build-fuzz-afl, writes a corpus of SEEDS generated inputs (default 300)
# and runs INSTANCES fuzzers (default 4) for SECONDS (default 600). Each
# instance feeds its input as main.asm in its own directory, next to the files
# that generated inputs include, and passes its own set of options.
# Crashes and hangs end up in OUTDIR/sync/*/crashes and */hangs; replay them
# with fuzz/replay.sh -i OUTDIR/incs.
set -u

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/.." && pwd)
instances=4
duration=600
outdir=/tmp/brimvex-afl
nseeds=300
while getopts "j:d:o:c:h" opt; do
  case $opt in
    j) instances=$OPTARG ;;
    d) duration=$OPTARG ;;
    o) outdir=$OPTARG ;;
    c) nseeds=$OPTARG ;;
    *) sed -n '2,13p' "$0"; exit 2 ;;
  esac
done

command -v afl-fuzz >/dev/null || { echo "afl-fuzz missing: apt-get install -y afl++" >&2; exit 2; }
build=$(cd "$repo/.." && pwd)/build-fuzz-afl
if [ ! -x "$build/brimvex" ]; then
  CXX=afl-clang-fast++ cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBRIMVEX_SANITIZE=ON -DBRIMVEX_TESTS=OFF -DBRIMVEX_NO_PROGRAMS=ON >/dev/null &&
    AFL_QUIET=1 cmake --build "$build" -j"$(nproc)" >/dev/null || exit 2
fi

mkdir -p "$outdir/seeds" "$outdir/sync"
outdir=$(cd "$outdir" && pwd)

# Corpus: generated sources (AFL wants small files, so the big ones are left
# out) and the golden cases.
if [ -z "$(ls -A "$outdir/seeds")" ]; then
  tmp=$(mktemp -d)
  for ((s = 0; s < nseeds; s++)); do
    python3 "$here/gen.py" "$((900000 + s))" "$tmp/$s" \
      $(find "$repo/tests/cases" -name '*.asm' | sort) || continue
    size=$(stat -c %s "$tmp/$s/main.asm")
    [ "$size" -le 8192 ] && cp "$tmp/$s/main.asm" "$outdir/seeds/gen$s.asm"
  done
  # The files that generated inputs include, shared by every instance.
  mkdir -p "$outdir/incs"
  python3 "$here/gen.py" 424242 "$outdir/incs-src" >/dev/null
  cp -r "$outdir/incs-src/." "$outdir/incs/" 2>/dev/null
  for n in 0 1 2 3; do [ -f "$outdir/incs/inc$n.asm" ] || printf ' nop\n' >"$outdir/incs/inc$n.asm"; done
  mkdir -p "$outdir/incs/sub" && [ -f "$outdir/incs/sub/inc0.asm" ] || printf ' nop\n' >"$outdir/incs/sub/inc0.asm"
  printf ' nop\n include self.asm\n' >"$outdir/incs/self.asm"
  rm -f "$outdir/incs/main.asm"
  find "$repo/tests/cases" -name '*.asm' -size -8k | while read -r f; do
    cp "$f" "$outdir/seeds/case_$(basename "$(dirname "$f")")_$(basename "$f")"
  done
  rm -rf "$tmp"
fi
python3 "$here/gen.py" --dict "$outdir/tokens.dict"

optsets=(
  "--nologo --raw=r.raw"
  "--nologo --lst=l.lst --lstlab --sym=s.sym --raw=r.raw"
  "--nologo --dirbol --nofakes --raw=r.raw"
  "--nologo --dos866 --reversepop --fullpath --exp=e.exp"
  "--nologo -isub --lst=l.lst"
  "--nologo --dirbol --lst=l.lst --raw=r.raw"
)

runas=()
if [ "$(id -u)" = 0 ]; then
  runas=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
chmod -R a+rwX "$outdir"

export AFL_SKIP_CPUFREQ=1 AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES=1 AFL_NO_UI=1
export AFL_SKIP_CRASHES=1 AFL_NO_AFFINITY=1
# Leak checks cost 20 ms a run; the generator campaign does them.
export ASAN_OPTIONS=abort_on_error=1:symbolize=0:detect_leaks=0:allocator_may_return_null=1
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:symbolize=0

pids=()
for ((k = 0; k < instances; k++)); do
  work=$outdir/work$k
  mkdir -p "$work"
  cp -r "$outdir/incs/." "$work/"
  chmod -R a+rwX "$work"
  role=-S; [ $k = 0 ] && role=-M
  read -r -a opts <<<"${optsets[k % ${#optsets[@]}]}"
  (cd "$work" && exec "${runas[@]}" timeout "$duration" afl-fuzz $role "f$k" -i "$outdir/seeds" \
    -o "$outdir/sync" -x "$outdir/tokens.dict" -m none -t 3000 -f "$work/main.asm" \
    -- "$build/brimvex" "${opts[@]}" main.asm) >"$outdir/afl$k.log" 2>&1 &
  pids+=($!)
done
echo "running $instances AFL instances for $duration s in $outdir"
wait "${pids[@]}"
for d in "$outdir"/sync/*; do
  printf '%s: %s crashes, %s hangs\n' "$(basename "$d")" \
    "$(find "$d/crashes" -type f -name 'id*' 2>/dev/null | wc -l)" \
    "$(find "$d/hangs" -type f -name 'id*' 2>/dev/null | wc -l)"
done
