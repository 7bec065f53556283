# The listing by source line (--lst-format=z80asm) against Debian's z80asm
# --list, on sources both assemblers take: the listing is the same byte for
# byte, and so are the bytes. The sources of z80asm_listing/ cover the
# layout's forms; the ones made here the line ends, files that end without
# one, and lines that cross the 16 KiB blocks in which the listing reads
# its sources.
cd z80asm_listing || exit 1

# CR LF line ends, trailing blanks, and lines after END that keep theirs.
printf '; CR LF line ends\r\n\torg 0x6000\r\nlab:\tret   \r\n\tdefb 1,"CR",2\r\n\r\n\tend\r\nafter\r\n\tnop\r\n' >crlf.asm
# A last line without a line end, before and after END.
printf '; no line end at the end\n\tnop\n\tret' >unended.asm
printf '; no line end after END\n\tnop\n\tend\n\tret' >unended_end.asm
: >empty.asm
printf '\n' >blank.asm
# One line of 65 bytes and 255 of 64 put the CR of line 256 at offset 16383
# and its LF at 16384, the end of the listing's first block; the lines after
# them cross the next blocks.
python3 - <<'PY'
lines = ["; a first line of 65 bytes with its line end".ljust(63, ".") + "\r\n"]
for i in range(255):
    lines.append(("\tdefb %d,%d ; a line of 64 bytes " % (i, i // 2)).ljust(62, "-") + "\r\n")
for i in range(900):
    lines.append("l%d:\tld a,%d ; %s\n" % (i, i % 256, "x" * (i % 97)))
data = "".join(lines).encode()
assert data[16383:16385] == b"\r\n"
open("blocks16k.asm", "wb").write(data)
PY

# NAME SOURCE...: both assemble the sources as one program.
compare() {
  local name=$1 inputs=() source
  shift
  for source in "$@"; do inputs+=(-i "$source"); done
  if ! z80asm "${inputs[@]}" -Isub -o "$name.peer.bin" --list="$name.peer.lst" 2>"$name.peer.err"; then
    echo "$name: z80asm failed"
    cat "$name.peer.err"
    return
  fi
  if ! "$BRIMVEX" --nologo -Isub --lst-format=z80asm --lst="$name.lst" --raw="$name.bin" "$@" >"$name.out"; then
    echo "$name: brimvex failed"
    cat "$name.out"
    return
  fi
  [ -f "$name.bin" ] || : >"$name.bin"
  if cmp -s "$name.peer.lst" "$name.lst" && cmp -s "$name.peer.bin" "$name.bin"; then
    echo "$name: same listing, same bytes"
  else
    echo "$name: differs"
    diff -u "$name.peer.lst" "$name.lst" | cat -A | head -40
    cmp "$name.peer.bin" "$name.bin"
  fi
}

compare data data.asm
compare sizes sizes.asm
compare blocks blocks.asm
compare two two_a.asm two_b.asm
compare wrap wrap.asm
compare crlf crlf.asm
compare unended unended.asm
compare unended_end unended_end.asm
compare empty empty.asm
compare blank blank.asm
compare blocks16k blocks16k.asm
