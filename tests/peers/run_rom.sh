#!/usr/bin/env bash
# The real-ROM runs: the checks of tests/peers/rom, each run by run_peers.sh
# with ROMS set to one set of ROMs, which the checks hand to zx_run.
#
#   run_rom.sh opense|sinclair ASSEMBLER HARNESS [FILTER]
#
# OpenSE BASIC (Debian's opense-basic, main) must be there: the test command
# installs it. The Sinclair ROMs (Debian's spectrum-roms, non-free) are there
# only where the non-free archive could be reached: without them the runs on
# them are skipped (exit 77, which CTest shows as skipped), with a note.
set -u
if [ $# -lt 3 ]; then
  echo "usage: $0 opense|sinclair ASSEMBLER HARNESS [FILTER]" >&2
  exit 2
fi
roms=$1
shift
here=$(dirname "$(realpath "$0")")
ZX_ROMS=${ZX_ROMS:-/usr/share/spectrum-roms}
case "$roms" in
  opense) files="opense.rom opense-stub.rom" ;;
  sinclair) files="48.rom 128-0.rom 128-1.rom plus3-0.rom plus3-1.rom plus3-2.rom plus3-3.rom" ;;
  *) echo "unknown set of ROMs: $roms" >&2; exit 2 ;;
esac
for file in $files; do
  if [ ! -f "$ZX_ROMS/$file" ]; then
    if [ "$roms" = sinclair ]; then
      echo "note: no $ZX_ROMS/$file: Debian's spectrum-roms (non-free) is not installed, so the runs on the Sinclair ROMs are skipped"
      exit 77
    fi
    echo "missing: $ZX_ROMS/$file (the test command installs opense-basic)"
    echo "0 passed, 1 failed"
    exit 1
  fi
done
export ROMS=$roms ZX_ROMS
exec bash "$here/run_peers.sh" "$1" "$2" "$here/rom" "${3:-}"
