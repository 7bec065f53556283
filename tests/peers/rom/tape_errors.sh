# A tape with one data byte changed and its checksum not fixed stops with
# the ROM's own report, as LOAD gives it ("R Tape loading error"; OpenSE's
# words for it are "Loading error"), and the program does not start: the
# main block of the 48K tape (on the 48K and the 128K) and a page block of
# the 128K tape.
assemble hello48.asm >/dev/null
assemble pages128.asm >/dev/null
# corrupt TAPE TEXT NEW CHARACTER: the first character of the last TEXT on the tape.
corrupt() {
  local offset
  offset=$(grep -obUa "$2" "$1" | tail -n 1 | cut -d: -f1)
  cp "$1" "$3"
  printf '%s' "$4" | dd of="$3" bs=1 seek="$offset" conv=notrunc status=none
}
corrupt hello48.tap Brimvex bad48.tap C
corrupt pages128.tap "Hello from page 3" bad128.tap J
tzxlist bad48.tap | grep -E 'Checksum: .*FAIL'
tzxlist bad128.tap | grep -E 'Checksum: .*FAIL'
for machine in 48 128; do
  echo "== bad48.tap on $machine"
  "$ZX_RUN" rom $machine bad48.tap 1400 roms "$ROMS"
done
echo "== bad128.tap on 128"
"$ZX_RUN" rom 128 bad128.tap 1700 roms "$ROMS"
