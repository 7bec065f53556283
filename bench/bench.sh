#!/usr/bin/env bash
# Times the assembler on a generated program of N lines (default 200000):
# a mix of instructions, labels, data and comments, with an ORG every 4000
# lines so that every address fits 16 bits.
#   bench/bench.sh [ASSEMBLER] [LINES]
set -euo pipefail
assembler=$(realpath "${1:-build/brimvex}")
lines=${2:-200000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk -v n="$lines" 'BEGIN {
  split("ld a,(ix+5)|ld hl,L|add a,b|jr nz,L|djnz L|call L|push bc,de,hl|pop hl,de,bc|ex de,hl|ldir|inc (hl)|bit 3,(iy-2)|db 1,2,3,\"abc\"|dw L,$+2|or a|sbc hl,de|ld (L),a|out (#fe),a|cp 32|rlca", ins, "|")
  label = 0
  for (i = 0; i < n; i++) {
    if (i % 4000 == 0) print "        org #8000"
    if (i % 10 == 0) { printf "label%d:\n", label; label++ }
    s = ins[1 + (i * 7) % 20]
    gsub(/L/, "label" label - 1, s)
    printf "        %s ; comment %d\n", s, i
  }
}' > "$work/bench.asm"

cd "$work"
start=$(date +%s.%N)
"$assembler" --nologo --raw=bench.bin bench.asm | tail -n 1
end=$(date +%s.%N)
awk -v s="$start" -v e="$end" -v n="$(wc -l < bench.asm)" \
  'BEGIN { t = e - s; printf "%d lines in %.3f s: %.0f lines per second (three passes each)\n", n, t, n / t }'
