#!/usr/bin/env bash
# Coverage-guided fuzzing of the whole assembler with AFL++ (Debian package
# afl++), on the fuzz target fuzz/target.cpp.
#
#   fuzz/afl.sh [-j INSTANCES] [-d SECONDS] [-o OUTDIR] [-t MILLISECONDS] [-k] [-r]
#
# Builds, inside the checkout, build-fuzz-afl (afl-clang-fast++ with
# AddressSanitizer and UndefinedBehaviorSanitizer, its files linked in the
# reverse order, so that objects with static storage are destroyed at exit
# in the other order than in the plain build) and build-fuzz-afl-plain
# (without sanitizers: four times as fast, and the judge of hangs), then
# runs INSTANCES fuzzers (default 2) for SECONDS (default 150), each on
# its own command line; every command line asks for every output kind: raw,
# OUTPUT, listing with its label table, symbols, exports, and in half of
# them a 128K device with the label list, breakpoints, SNA, .z80, TAP,
# TZX, +3DOS, TRD, Hobeta and a memory dump (fuzz/harness/device_*.asm
# around the input); the second set also has the Z80N instructions of
# --zxnext, and the seventh (in campaigns of seven or more instances) the
# Next's device and a NEX file (fuzz/harness/next_*.asm).
#
# Seeds: every golden-case source and example, and small generated sources
# (fuzz/gen.py); the files the cases include are reachable through the
# include path. Dictionary: every directive and mnemonic name from the
# assembler's own tables (brimvex_fuzz --dictionary), and fuzz/gen.py's
# registers, operators and other words.
#
# Afterwards every crash is replayed with symbols and every hang is run
# again outside AFL without sanitizers, with a limit of 60 s: a run that then
# ends was only slow under AFL. The script prints each reproduced
# crash and each real hang with its input and exits 1 if there is any;
# OUTDIR (default build-fuzz-afl/campaign, emptied first unless -k) keeps
# the whole campaign; -r only reports on the campaign already in OUTDIR.
set -u
# The whole script is one function, read before it runs: a campaign takes
# long, and the file may be edited meanwhile.
main() {

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/.." && pwd)
instances=2
duration=150
outdir=$repo/build-fuzz-afl/campaign
timeout_ms=2000
keep=0
report_only=0
while getopts "j:d:o:t:krh" opt; do
  case $opt in
    j) instances=$OPTARG ;;
    d) duration=$OPTARG ;;
    o) outdir=$OPTARG ;;
    t) timeout_ms=$OPTARG ;;
    k) keep=1 ;;
    r) report_only=1; keep=1 ;;
    *) sed -n '2,30p' "$0"; return 2 ;;
  esac
done

command -v afl-fuzz >/dev/null && command -v afl-clang-fast++ >/dev/null ||
  { echo "afl-fuzz missing: apt-get install -y afl++ clang" >&2; exit 2; }
jobs=$(nproc 2>/dev/null || echo 2)

build() {  # DIR CXX CMAKE-OPTIONS...
  local dir=$1 cxx=$2
  shift 2
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    CXX=$cxx cmake -S "$repo" -B "$dir" -DBRIMVEX_FUZZ=ON -DBRIMVEX_TESTS=OFF "$@" >/dev/null || return 1
  fi
  AFL_QUIET=1 cmake --build "$dir" -j"$jobs" --target brimvex_fuzz >/dev/null
}
echo "== building the fuzz target"
build "$repo/build-fuzz-afl" afl-clang-fast++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIMVEX_SANITIZE=ON ||
  { echo "build of build-fuzz-afl failed" >&2; exit 2; }
build "$repo/build-fuzz-afl-plain" afl-clang-fast++ -DCMAKE_BUILD_TYPE=RelWithDebInfo ||
  { echo "build of build-fuzz-afl-plain failed" >&2; exit 2; }
checked=$repo/build-fuzz-afl/brimvex_fuzz
plain=$repo/build-fuzz-afl-plain/brimvex_fuzz

[ $keep = 1 ] || rm -rf "$outdir"
mkdir -p "$outdir/seeds" "$outdir/sync" "$outdir/inc"
outdir=$(cd "$outdir" && pwd)
inc=$outdir/inc

if [ -z "$(ls -A "$outdir/seeds")" ]; then
  # Every golden case and example, named after its area.
  while IFS= read -r f; do
    cp "$f" "$outdir/seeds/$(basename "$(dirname "$f")")_$(basename "$f")"
  done < <(find "$repo/tests/cases" "$repo/examples" -name '*.asm' | sort)
  # Small generated sources of every mode of the generator.
  tmp=$(mktemp -d)
  for ((s = 0; s < 200; s++)); do
    python3 "$here/gen.py" "$((900000 + s))" "$tmp/$s" >/dev/null 2>&1 || continue
    [ "$(stat -c %s "$tmp/$s/main.asm")" -le 8192 ] && cp "$tmp/$s/main.asm" "$outdir/seeds/gen$s.asm"
  done
  rm -rf "$tmp"
fi
# The files that the cases and generated sources include, on the include path.
for area in "$repo"/tests/cases/*/; do
  find "$area" -mindepth 1 -maxdepth 1 ! -name '*.asm' -exec cp -rnL {} "$inc/" \;
done
python3 "$here/gen.py" 424242 "$outdir/gen-incs" >/dev/null 2>&1
cp -rn "$outdir/gen-incs/." "$inc/" 2>/dev/null
for n in 0 1 2 3; do [ -f "$inc/inc$n.asm" ] || printf ' nop\n' >"$inc/inc$n.asm"; done
mkdir -p "$inc/sub" && { [ -f "$inc/sub/inc0.asm" ] || printf ' nop\n' >"$inc/sub/inc0.asm"; }
printf ' nop\n include self.asm\n' >"$inc/self.asm"
rm -f "$inc/main.asm"
{ "$plain" --dictionary && python3 "$here/gen.py" --dict /dev/stdout; } >"$outdir/tokens.dict"

common="--nologo --raw=out.raw --lst=out.lst --lstlab --sym=out.sym --exp=out.exp -i$inc"
device="../device_start.asm main.asm ../device_end.asm"
next="../next_start.asm main.asm ../next_end.asm"
# Instance k runs set k; the even ones with the sanitizers.
optsets=(
  "$common $device"
  "$common --dirbol --nofakes --reversepop --zxnext --lst-format=z80asm --memmap=out.svg $device"
  "$common --msg-format=gnu --dep=out.d main.asm"
  "$common --dos866 --fullpath --lst-format=z80asm --memmap=out.map main.asm"
  "$common --dirbol --msg-format=gnu $device"
  "$common --reversepop main.asm ../device_end.asm"
  "$common --zxnext $next"
)

# A machine that AFL may not tune (no root, a container, a shared host):
# run on it as it is. Sanitizer reports must abort for AFL to see them.
export AFL_SKIP_CPUFREQ=1 AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES=1 AFL_NO_UI=1
export AFL_SKIP_CRASHES=1 AFL_NO_AFFINITY=1 AFL_QUIET=1
# A run that takes over 2 GiB is a finding (the assembler must bound what a
# source can make it hold), and shows up as a crash.
export ASAN_OPTIONS=abort_on_error=1:symbolize=0:detect_leaks=0:allocator_may_return_null=1:hard_rss_limit_mb=2048
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:symbolize=0

if [ $report_only = 0 ]; then
# A seed that is slow already would stop AFL at its start (or shrink the
# time limit that tells hangs); the few there are have siblings enough.
mkdir -p "$outdir/seedcheck"
cp "$here"/harness/*.asm "$outdir/seedcheck/"
for seed in "$outdir"/seeds/*; do
  (cd "$outdir/seedcheck" && timeout 1 "$plain" "$seed" ${optsets[0]} >/dev/null 2>&1 </dev/null) ||
    [ $? -le 1 ] || { echo "seed left out, over 1 s: $(basename "$seed")"; rm -f "$seed"; }
done

echo "== $instances AFL instances for $duration s in $outdir"
pids=()
for ((k = 0; k < instances; k++)); do
  work=$outdir/work$k
  mkdir -p "$work"
  cp "$here"/harness/*.asm "$work/"
  role=-S; [ $k = 0 ] && role=-M
  # The even instances run with the sanitizers, the odd ones without, four
  # times as fast; each instance also runs what the others found.
  target=$plain; [ $((k % 2)) = 0 ] && target=$checked
  read -r -a opts <<<"${optsets[k % ${#optsets[@]}]}"
  (cd "$work" && exec afl-fuzz $role "f$k" -i "$outdir/seeds" -o "$outdir/sync" \
    -x "$outdir/tokens.dict" -m none -t "$timeout_ms" -V "$duration" \
    -- "$target" @@ "${opts[@]}") >"$outdir/afl$k.log" 2>&1 </dev/null &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done
fi

# Figures of the campaign, summed over the instances.
execs=0; edges=0; total=0; worst=""
for stats in "$outdir"/sync/*/fuzzer_stats; do
  [ -f "$stats" ] || continue
  e=$(awk -F' *: *' '$1 == "execs_done" { print $2 }' "$stats")
  execs=$((execs + ${e:-0}))
  f=$(awk -F' *: *' '$1 == "edges_found" { print $2 }' "$stats")
  t=$(awk -F' *: *' '$1 == "total_edges" { print $2 }' "$stats")
  [ "${f:-0}" -gt "$edges" ] && { edges=$f; total=$t; worst=$(awk -F' *: *' '$1 == "bitmap_cvg" { print $2 }' "$stats"); }
done
if [ "$execs" = 0 ]; then
  echo "AFL did not run; its log:"
  tail -n 30 "$outdir/afl0.log"
  exit 2
fi
echo "executions: $execs; edges found: $edges of $total (bitmap $worst, best instance)"

# Every finding is shown with its input and what the program does with it.
show_input() {
  echo "    input ($(stat -c %s "$1") bytes):"
  head -c 2000 "$1" | od -An -c | sed 's/^/    /' | head -n 40
}
triage=$outdir/triage
mkdir -p "$triage"
cp "$here"/harness/*.asm "$triage/"
failed=0; slow=0; flaky=0
for inst in "$outdir"/sync/*/; do
  k=$(basename "$inst"); k=${k#f}
  read -r -a opts <<<"${optsets[k % ${#optsets[@]}]}"
  for input in "$inst"crashes/id*; do
    [ -f "$input" ] || continue
    # Sanitizer reports end the run with 86 (address) or 87 (undefined).
    out=$(cd "$triage" && ASAN_OPTIONS=exitcode=86:symbolize=1:detect_leaks=0:allocator_may_return_null=1:hard_rss_limit_mb=2048 \
      UBSAN_OPTIONS=exitcode=87:halt_on_error=1:print_stacktrace=1 timeout 60 "$checked" "$input" "${opts[@]}" 2>&1 </dev/null)
    rc=$?
    if [ $rc -le 1 ] || [ $rc = 124 ]; then
      # A crash of the build without sanitizers that the checked build
      # does not repeat (a deeper stack, say) is still a crash.
      out=$(cd "$triage" && timeout 60 "$plain" "$input" "${opts[@]}" 2>&1 </dev/null)
      rc=$?
    fi
    if [ $rc -le 1 ] || [ $rc = 124 ]; then
      flaky=$((flaky + 1))
      echo "crash that did not happen again (exit $rc): $input"
      continue
    fi
    failed=$((failed + 1))
    echo "CRASH (exit $rc): $input"
    echo "    options: ${opts[*]}"
    show_input "$input"
    grep -aE -m1 -A25 'ERROR: |runtime error|SUMMARY' <<<"$out" | sed 's/^/    /'
  done
  for input in "$inst"hangs/id*; do
    [ -f "$input" ] || continue
    start=$(date +%s)
    (cd "$triage" && timeout 60 "$plain" "$input" "${opts[@]}" >/dev/null 2>&1 </dev/null)
    rc=$?
    took=$(($(date +%s) - start))
    if [ $rc = 124 ] || [ $rc -gt 1 ]; then
      failed=$((failed + 1))
      echo "HANG (exit $rc after ${took} s without sanitizers): $input"
      echo "    options: ${opts[*]}"
      show_input "$input"
    else
      slow=$((slow + 1))
      echo "slow, not a hang ($took s without sanitizers, exit $rc): $input"
    fi
  done
done
echo "findings: $failed (crashes and hangs), $slow slow, $flaky crashes not reproduced"
[ $failed = 0 ]
}
main "$@"
