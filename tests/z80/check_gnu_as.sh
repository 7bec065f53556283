#!/usr/bin/env bash
# Has GNU as judge the instruction table: every case not marked "-" is
# assembled by z80-unknown-coff-as (R800 multiplications with -march=r800,
# the cases of a block assembled with --zxnext with -march=z80n, everything
# else with -march=z80+full) and its bytes must equal the table's;
# a case whose bytes are "!" must be rejected by GNU as as well.
#
# A third column "!" lists a spelling this assembler accepts and GNU as
# refuses: the statement as written must be rejected by GNU as.
#
# One known disagreement is checked rather than skipped: GNU as encodes the
# R800 MULUB A,r as ED C5+8r where the R800 itself (and the table) has ED C1+8r.
#
# Usage: check_gnu_as.sh [table]   Exit: 0 all agree, 1 differences, 77 skipped.

set -u
here=$(cd "$(dirname "$0")" && pwd)
table=${1:-$here/instructions.txt}
AS=z80-unknown-coff-as
OBJCOPY=z80-unknown-coff-objcopy
NM=z80-unknown-coff-nm
OBJDUMP=z80-unknown-coff-objdump

for tool in $AS $OBJCOPY $NM $OBJDUMP; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool not found (Debian package binutils-z80)"
        exit 77
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk -f "$here/parse_table.awk" "$table" > "$work/cases" || exit 2

# Translate each comparable case into GNU syntax and split it by -march:
# one line "index<US>march<US>statement" per case.
awk -F '\037' -v OFS='\037' '
function lower(s) { return tolower(s) }
function ishex(c) { return c ~ /^[0-9A-Fa-f]$/ }
function isword(c) { return c ~ /^[A-Za-z0-9_]$/ }
# Our spellings that GNU as writes differently, token by token.
function translate(s,    out, i, n, c, j, tok, lt, first, mn, operand) {
    out = ""; n = length(s); i = 1; first = 1; mn = ""; operand = 0
    while (i <= n) {
        c = substr(s, i, 1)
        if (c == "[") { out = out "("; i++; continue }
        if (c == "]") { out = out ")"; i++; continue }
        if (c == "'\''") {                       # character constant
            j = index(substr(s, i + 1), "'\''")
            if (j == 0) { out = out substr(s, i); break }
            out = out substr(s, i, j + 1); i += j + 1; continue
        }
        if ((c == "#" || c == "$") && i < n && isword(substr(s, i + 1, 1))) {
            j = i + 1
            while (j <= n && isword(substr(s, j, 1))) j++
            out = out "0x" substr(s, i + 1, j - i - 1); i = j; continue
        }
        if (c ~ /[0-9]/) {                       # number: binary suffix
            j = i
            while (j <= n && isword(substr(s, j, 1))) j++
            tok = substr(s, i, j - i)
            if (tok ~ /^[01]+[bB]$/)
                tok = "0b" substr(tok, 1, length(tok) - 1)
            out = out tok; i = j; continue
        }
        if (isword(c)) {
            j = i
            while (j <= n && isword(substr(s, j, 1))) j++
            tok = substr(s, i, j - i); lt = lower(tok); i = j
            if (first) {
                first = 0; mn = lt
                if (lt == "exa") tok = "ex af,af'\''"
                else if (lt == "exd") tok = "ex de,hl"
                else if (lt == "inf") tok = "in f,(c)"
            } else {
                operand++
                if (lt == "xh" || lt == "hx") tok = "ixh"
                else if (lt == "xl" || lt == "lx") tok = "ixl"
                else if (lt == "yh" || lt == "hy") tok = "iyh"
                else if (lt == "yl" || lt == "ly") tok = "iyl"
                else if (operand == 1 && (mn == "jp" || mn == "call" || mn == "ret" || mn == "jr")) {
                    if (lt == "s") tok = "m"
                    else if (lt == "ns") tok = "p"
                }
            }
            out = out tok; continue
        }
        out = out c; i++
    }
    return out
}
{
    gnu = $8
    refused = 0
    if (gnu == "-") next
    if (gnu == "!") { refused = 1; gnu = $6 }
    if (gnu == "") gnu = translate($6)
    split(gnu, w, /[ \t]+/)
    m = lower(w[1])
    print $1, ($4 ~ /(^|[ \t])--zxnext([ \t]|$)/) ? "z80n" : (m == "mulub" || m == "muluw") ? "r800" : "z80+full", gnu, refused
}' "$work/cases" > "$work/gnu"

# Assemble one -march group. Each case sits between the labels zL<i> and
# zE<i>; a statement GNU rejects is noted and emptied, then the file is
# assembled again, so one rejection does not hide the others.
# Writes <group>.bytes: "index<US>bytes" and <group>.rejected: "index<US>message".
assemble() {
    local march=$1 base=$work/$2 pass
    awk -F '\037' -v m="$march" '$2 == m { print $1 "\037" $3 }' "$work/gnu" > "$base.list"
    : > "$base.rejected"
    [ -s "$base.list" ] || { : > "$base.bytes"; return 0; }
    for pass in 1 2 3 4; do
        awk -F '\037' -v rej="$base.rejected" '
            BEGIN { while ((getline l < rej) > 0) { split(l, r, "\037"); gone[r[1]] = 1 } }
            { printf "zL%s: %s\nzE%s:\n", $1, ($1 in gone) ? "" : $2, $1 }' \
            "$base.list" > "$base.s"
        if "$AS" -march="$march" -o "$base.o" "$base.s" 2> "$base.err"; then
            break
        fi
        # Map "file:LINE: Error: text" back to the case on that line.
        awk -v list="$base.list" '
            BEGIN { n = 0; while ((getline l < list) > 0) { split(l, r, "\037"); id[++n] = r[1] } }
            match($0, /:[0-9]+: Error: /) {
                ln = substr($0, RSTART + 1) + 0
                msg = substr($0, RSTART + RLENGTH)
                k = int((ln + 1) / 2)
                if (k >= 1 && k <= n && !(k in seen)) { seen[k] = 1; print id[k] "\037" msg }
            }' "$base.err" >> "$base.rejected"
        if [ "$pass" = 4 ] || ! grep -q ': Error: ' "$base.err"; then
            echo "GNU as failed on $march group:"; cat "$base.err"; return 1
        fi
    done
    # Warnings count as differences: the table should be clean.
    if grep -q ': Warning: ' "$base.err"; then
        echo "GNU as warns on the $march group:"; grep ': Warning: ' "$base.err"
        warned=1
    fi
    "$OBJCOPY" -O binary -j .text "$base.o" "$base.bin" || return 1
    "$NM" "$base.o" > "$base.nm" || return 1
    "$OBJDUMP" -r "$base.o" > "$base.rel" || return 1
    od -An -v -tx1 "$base.bin" > "$base.hex"
    awk -v hex="$base.hex" -v rel="$base.rel" '
        BEGIN {
            nb = 0
            while ((getline l < hex) > 0) { k = split(l, t, /[ \t]+/); for (i = 1; i <= k; i++) if (t[i] != "") byte[nb++] = toupper(t[i]) }
            while ((getline l < rel) > 0) if (l ~ /^[0-9a-fA-F]+ /) { split(l, t, /[ \t]+/); relat[hexval(t[1])] = t[3] }
        }
        function hexval(s,    v, i) { v = 0; s = tolower(s); for (i = 1; i <= length(s); i++) v = v * 16 + index("0123456789abcdef", substr(s, i, 1)) - 1; return v }
        $3 ~ /^z[LE][0-9]+$/ { addr[substr($3, 2)] = hexval($1); ids[substr($3, 3)] = 1 }
        END {
            for (i in ids) {
                s = addr["L" i]; e = addr["E" i]; out = ""; note = ""
                for (a = s; a < e; a++) {
                    out = out (a > s ? " " : "") (a < nb ? byte[a] : "??")
                    if (a in relat) note = note " (unresolved " relat[a] ")"
                }
                print i "\037" out note
            }
        }' "$base.nm" > "$base.bytes"
}

status=0
warned=0
assemble z80+full main || status=1
assemble r800 r800 || status=1
assemble z80n z80n || status=1
[ $status = 0 ] || { echo "FAIL: GNU as could not assemble the table"; exit 1; }

cat "$work/main.bytes" "$work/r800.bytes" "$work/z80n.bytes" > "$work/bytes"
cat "$work/main.rejected" "$work/r800.rejected" "$work/z80n.rejected" > "$work/rejected"

awk -F '\037' -v table="$table" -v bytesf="$work/bytes" -v rejf="$work/rejected" -v gnuf="$work/gnu" '
BEGIN {
    while ((getline l < bytesf) > 0) { split(l, r, "\037"); got[r[1]] = r[2] }
    while ((getline l < rejf) > 0) { split(l, r, "\037"); rej[r[1]] = r[2] }
    while ((getline l < gnuf) > 0) { split(l, r, "\037"); spell[r[1]] = r[3]; refusedspell[r[1]] = r[4] }
    agree = 0; known = 0; bad = 0; skipped = 0; refusedok = 0
}
function hexval(s) { return index("0123456789ABCDEF", substr(s, 1, 1)) * 16 + index("0123456789ABCDEF", substr(s, 2, 1)) - 17 }
function diff(why) {
    bad++
    printf "%s:%d: %s\n    GNU as: %s\n    %s\n", table, $2, $6, spell[$1], why
}
{
    if (!($1 in spell)) { skipped++; next }
    if (refusedspell[$1] == 1) {
        if ($1 in rej) refusedok++
        else diff("listed as refused by GNU as, which accepts it as " got[$1])
        next
    }
    if ($7 == "!") {
        if ($1 in rej) agree++
        else diff("table says illegal, GNU as accepts it as " got[$1])
        next
    }
    if ($1 in rej) { diff("GNU as rejects it: " rej[$1]); next }
    if (got[$1] == $7) { agree++; next }
    # MULUB A,r: the table has ED C1+8r, GNU as gives ED C5+8r.
    n = split($7, e, " ")
    if (tolower(spell[$1]) ~ /^mulub/ && n == 2 && e[1] == "ED" && e[2] ~ /^(C1|C9|D1|D9)$/) {
        want = sprintf("ED %02X", hexval(e[2]) + 4)
        if (got[$1] == want) {
            known++
            printf "known difference: %s:%d: %s is %s here, GNU as gives %s\n", table, $2, $6, $7, got[$1]
            next
        }
    }
    diff("expected " $7 ", GNU as gives " got[$1])
}
END {
    printf "GNU as cross-check: %d agree, %d known differences, %d refused as listed, %d unexpected differences, %d not comparable\n", agree, known, refusedok, bad, skipped
    printf "%d passed, %d failed, %d skipped\n", agree + known + refusedok, bad, skipped
    exit bad ? 1 : 0
}' "$work/cases" || status=1
if [ $warned = 1 ]; then echo "FAIL: GNU as warned (see above)"; status=1; fi
exit $status
