#!/usr/bin/env bash
# The golden cases on the Windows program, under Wine:
#
#   run_wine.sh BUILD_DIR [-x AREA/NAME]... [FILTER]
#
# BUILD_DIR is a cross build (cmake/mingw-w64-x86_64.cmake) holding
# brimvex.exe and the helper tests/wine/show_args.exe. Runs every case of
# tests/cases, then the Windows cases of tests/wine/cases, through
# tests/run_cases.sh -w, which skips the cases named with -x. Headless:
# no display, no debug output, no installers of Mono or Gecko. The Wine prefix
# lives in BUILD_DIR/wine and is made on the first run; one wine server is
# kept for the whole run, so that each case does not start its own.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
if [ $# -lt 1 ]; then
  echo "usage: $0 BUILD_DIR [-x AREA/NAME]... [FILTER]" >&2
  exit 2
fi
build=$(realpath "$1")
shift
options=()
filter=()
while [ $# -gt 0 ]; do
  case "$1" in
    -x) options+=(-x "${2:-}"); shift ;;
    *) filter=("$1") ;;
  esac
  shift
done
if [ ! -f "$build/brimvex.exe" ] || [ ! -f "$build/tests/wine/show_args.exe" ]; then
  echo "no brimvex.exe and tests/wine/show_args.exe in $build" >&2
  exit 2
fi
. "$here/wine_env.sh" "$build" || exit 2

# show_args is found on the PATH of the programs the cases start; the cases'
# generators copy it from BRIMVEX_WINE_HELPERS where they need it elsewhere.
export BRIMVEX_WINE_HELPERS="$build/tests/wine"
export WINEPATH
WINEPATH=$(winepath -w "$BRIMVEX_WINE_HELPERS" | tr -d '\r')

status=0
ran=0
for cases in "$root/tests/cases" "$here/cases"; do
  # A filter may match cases of one folder only.
  if [ ${#filter[@]} -gt 0 ] && ! (cd "$cases" && ls -- */*.asm) | grep -qF -- "${filter[0]}"; then
    continue
  fi
  echo "== $cases on $build/brimvex.exe under Wine"
  ran=1
  bash "$root/tests/run_cases.sh" -w "${options[@]}" "$build/brimvex.exe" "$cases" "${filter[@]}" || status=1
done
if [ $ran -eq 0 ]; then
  echo "no case matched" >&2
  exit 1
fi
exit $status
