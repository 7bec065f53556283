#!/usr/bin/env bash
# Checks the Windows zip:
#
#   check_zip.sh ZIP REFERENCE
#
# ZIP (cpack -G ZIP in the cross build) holds one folder brimvex-VERSION-win64
# with brimvex.exe, which needs no DLL but the system's, the README, every
# bundled example and both manual pages as text with CR LF line ends. The
# program extracted from it, run under Wine in the prefix of the build the zip
# lies in, assembles every example exactly as REFERENCE (the Linux program)
# does: the same console output once the line ends of its text mode are
# undone, the same status, and the same files, byte for byte.
set -u
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
. "$root/tests/package/checks.sh"
if [ $# -ne 2 ]; then
  echo "usage: $0 ZIP REFERENCE" >&2
  exit 2
fi
zip=$(realpath "$1")
reference=$(realpath "$2")
build=$(dirname "$zip")

scratch=$(mktemp -d "${TMPDIR:-/tmp}/brimvex-zip.XXXXXX")
. "$root/tests/wine/wine_env.sh" "$build" || exit 2
trap 'wineserver -k 2>/dev/null; rm -rf "$scratch"' EXIT

version=$(sed -n 's/.*kBanner = "[^"]* v\([0-9.]*\)".*/\1/p' "$root/src/driver/passes.cpp")
top=brimvex-$version-win64
check "the zip is not named $top.zip" test "$(basename "$zip")" = "$top.zip"

python3 -m zipfile -e "$zip" "$scratch/files" || { echo "FAIL the zip cannot be extracted"; exit 1; }
# The zip's files, and what it must hold.
(cd "$scratch/files" && find . -type f | sed 's#^\./##' | sort) >"$scratch/held"
{
  printf '%s\n' "$top/brimvex.exe" "$top/README.md" "$top/doc/brimvex.1.txt" "$top/doc/brimvex.5.txt"
  (cd "$root" && ls examples/*.asm | sed "s#^#$top/#")
} | sort >"$scratch/wanted"
check "the zip holds other files than the program, README, manual pages and examples" \
  diff "$scratch/wanted" "$scratch/held"
folder=$scratch/files/$top
program=$folder/brimvex.exe

system_dlls_only() {
  local dlls
  dlls=$(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^\s*DLL Name: //p' | sort -u | tr '\n' ' ')
  [ "$dlls" = "KERNEL32.dll msvcrt.dll " ] || { echo "DLLs: $dlls"; return 1; }
}
check "brimvex.exe needs a DLL that Windows does not have" system_dlls_only
check "the README is not the tree's" cmp -s "$folder/README.md" "$root/README.md"
for page in brimvex.1 brimvex.5; do
  text=$folder/doc/$page.txt
  # The rendering of the page (its section headings), every line in CR LF.
  check "doc/$page.txt is no rendering of docs/$page" grep -q $'^DESCRIPTION\r$' "$text"
  check "doc/$page.txt has a line without CR LF" test "$(grep -vc $'\r$' "$text")" = 0
done

for example in "$root"/examples/*.asm; do
  name=$(basename "$example" .asm)
  for side in windows linux; do
    dir=$scratch/run/$name/$side
    mkdir -p "$dir" && cp "$example" "$dir/"
    if [ $side = windows ]; then
      # shellcheck disable=SC2046
      (cd "$dir" && wine "$program" $(example_options "$name") "$name.asm" >console 2>&1; echo "exit: $?" >>console)
      perl -pi -e 's/\r\n/\n/g' "$dir/console"
    else
      # shellcheck disable=SC2046
      (cd "$dir" && "$reference" $(example_options "$name") "$name.asm" >console 2>&1; echo "exit: $?" >>console)
    fi
    sed -i -E 's/work time: [0-9.]+ seconds/work time: X seconds/' "$dir/console"
  done
  check "examples/$name.asm: brimvex.exe does not exit 0" grep -qx 'exit: 0' "$scratch/run/$name/windows/console"
  check "examples/$name.asm: brimvex.exe writes other files than the Linux program" \
    diff -r "$scratch/run/$name/linux" "$scratch/run/$name/windows"
done

echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
