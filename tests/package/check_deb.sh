#!/usr/bin/env bash
# Checks the Debian package:
#
#   check_deb.sh DEB REFERENCE
#
# lintian finds no error in DEB; its control fields name the package and the
# version of the banner, and depend on the C library alone; it holds the
# program, both manual pages compressed (and they render without warnings),
# the copyright file and the changelog; and the program extracted from it
# with dpkg-deb -x assembles every bundled example exactly as REFERENCE (the
# program of the build the package came from) does: the same console output,
# status and files, byte for byte. Then it passes the golden cases of the
# examples.
set -u
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
. "$root/tests/package/checks.sh"
if [ $# -ne 2 ]; then
  echo "usage: $0 DEB REFERENCE" >&2
  exit 2
fi
deb=$(realpath "$1")
reference=$(realpath "$2")

scratch=$(mktemp -d "${TMPDIR:-/tmp}/brimvex-deb.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

lintian_clean() {
  lintian --fail-on error --info "$deb" >"$scratch/lintian.txt" 2>&1
  local status=$?
  grep -E '^[EW]: ' "$scratch/lintian.txt"
  return $status
}
check "lintian reports errors" lintian_clean

version=$(sed -n 's/.*kBanner = "[^"]* v\([0-9.]*\)".*/\1/p' "$root/src/driver/passes.cpp")
field() { dpkg-deb -f "$deb" "$1"; }
check "Package is $(field Package)" test "$(field Package)" = brimvex
check "Version $(field Version) is not the banner's $version" test "$(field Version)" = "$version"
check "Architecture $(field Architecture) is not $(dpkg --print-architecture)" \
  test "$(field Architecture)" = "$(dpkg --print-architecture)"
depends_on_libc_alone() { [[ "$(field Depends)" =~ ^libc6(\ \(\>=\ [0-9.]+\))?$ ]]; }
check "Depends is \"$(field Depends)\", not the C library alone" depends_on_libc_alone
check "no Description" test -n "$(field Description)"
check "the package is not named brimvex_${version}_ARCH.deb" \
  test "$(basename "$deb")" = "brimvex_${version}_$(dpkg --print-architecture).deb"

files=$scratch/files
dpkg-deb -x "$deb" "$files" || { echo "FAIL dpkg-deb -x"; exit 1; }
program=$files/usr/bin/brimvex
for file in usr/bin/brimvex usr/share/man/man1/brimvex.1.gz usr/share/man/man5/brimvex.5.gz \
            usr/share/doc/brimvex/copyright usr/share/doc/brimvex/changelog.gz; do
  check "$file missing" test -f "$files/$file"
done
check "the program is not executable" test -x "$program"
renders() {
  local errors
  errors=$(MANWIDTH=80 man --warnings -l "$1" 2>&1 >/dev/null) && [ -z "$errors" ] || { echo "$errors"; return 1; }
}
for page in "$files"/usr/share/man/man*/brimvex.*.gz; do
  check "$(basename "$page") does not render cleanly" renders "$page"
done

# Runs PROGRAM on one example in DIR; the console output (time masked) and
# the exit status go to DIR/console.
assemble() {
  local program=$1 dir=$2 example=$3
  mkdir -p "$dir" && cp "$example" "$dir/"
  # shellcheck disable=SC2046
  (cd "$dir" && "$program" $(example_options "$(basename "$example" .asm)") "$(basename "$example")" >console 2>&1
   echo "exit: $?" >>console)
  sed -i -E 's/work time: [0-9.]+ seconds/work time: X seconds/' "$dir/console"
}
for example in "$root"/examples/*.asm; do
  name=$(basename "$example" .asm)
  assemble "$program" "$scratch/run/$name/package" "$example"
  assemble "$reference" "$scratch/run/$name/reference" "$example"
  check "examples/$name.asm: the packaged program does not exit 0" \
    grep -qx 'exit: 0' "$scratch/run/$name/package/console"
  check "examples/$name.asm: the packaged program writes other files than the build's" \
    diff -r "$scratch/run/$name/reference" "$scratch/run/$name/package"
done

echo "== the golden cases of the examples on the packaged program"
check "golden cases of the examples" bash "$root/tests/run_cases.sh" "$program" "$root/tests/cases" examples/

echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
