# GNU make judges the dependency file: a Makefile that includes it rebuilds
# after a change of any file the program read (an included source, one
# found through -I, a binary, names with a blank, '$' and '#'), has nothing
# to do right after a build, and is not stopped by an include the source no
# longer uses. The times are set, not waited for: file times are coarser
# than the steps of this script.
# A make that runs the tests (make test) must not hand its own level and
# flags to this one.
unset MAKELEVEL MAKEFLAGS MFLAGS MAKEOVERRIDES
mkdir -p make/lib && cd make || exit 1
printf ' device zxspectrum48\n org 0x8000\nstart:\n include "part.asm"\n include "lib.asm"\n incbin "sprite data.bin"\n incbin "cost$#.bin"\n savesna "game.sna",start\n' > game.asm
printf ' nop\n' > part.asm
printf ' nop\n' > lib/lib.asm
printf 'S' > 'sprite data.bin'
printf 'C' > 'cost$#.bin'
printf 'game.sna: game.asm\n\t@echo assembling\n\t@"$(BRIMVEX)" --nologo --dep=game.d -Ilib game.asm >log || (cat log; exit 1)\n\n-include game.d\n' > Makefile

inputs=(game.asm part.asm lib/lib.asm 'sprite data.bin' 'cost$#.bin')
# Every input older than every output, as after a build long ago.
settle() {
  touch -d '2020-01-01 00:00:00' "${inputs[@]}"
  touch -d '2020-01-01 00:01:00' game.sna game.d
}
build() { make --no-print-directory 2>&1 | sed 's/^make: //'; echo "make: ${PIPESTATUS[0]}"; }

echo "== first build"; build
echo "== the rule"; cat game.d
make -q; echo "== make -q right after the build: $?"
echo "== again"; build
for changed in part.asm lib/lib.asm 'sprite data.bin' 'cost$#.bin' game.asm; do
  settle
  touch -d '2020-01-01 00:02:00' "$changed"
  make -q; echo "== $changed changed: make -q $?"; build
done
settle
echo "== the include is dropped and its file deleted"
sed -i '/part.asm/d' game.asm
rm part.asm
inputs=(game.asm lib/lib.asm 'sprite data.bin' 'cost$#.bin')
touch -d '2020-01-01 00:02:00' game.asm
build
grep -c part.asm game.d
make -q; echo "== make -q after it: $?"
