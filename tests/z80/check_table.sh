#!/usr/bin/env bash
# Assembles every case of the instruction table and compares the raw output
# with the expected bytes. A case with bytes "!" must be reported as
# "Illegal instruction" and emit nothing; any other case must assemble
# without a single error or warning.
#
# The cases of one @options block are packed into one source: case i sits
# between the labels z<i> and y<i>, and a trailer "dw y<i>-z<i>,..." followed
# by "ZTAB" gives each case's length, so a case of the wrong length cannot
# shift the bytes of the others. Should a packed run break down (a crash, a
# missing or inconsistent trailer), its cases are assembled one by one so that
# the report still points at the guilty lines.
#
# Usage: check_table.sh path/to/brimvex [table]
# Set Z80_TABLE_EACH=1 to assemble every case on its own.

set -u
here=$(cd "$(dirname "$0")" && pwd)
if [ $# -lt 1 ]; then
    echo "usage: $0 path/to/brimvex [table]" >&2
    exit 2
fi
brimvex=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
table=${2:-$here/instructions.txt}
if [ ! -x "$brimvex" ]; then
    echo "FAIL: no assembler at $1"
    exit 2
fi
if [ ! -r "$table" ]; then
    echo "FAIL: cannot read $table"
    exit 2
fi
table=$(cd "$(dirname "$table")" && pwd)/$(basename "$table")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2

awk -f "$here/parse_table.awk" "$table" > cases || exit 2
: > actual
: > problems

# Console lines "name(line): error: text" become "line<US>error: text".
# Anything else but the pass and summary lines is stray output.
collect_messages() {
    awk -v name="$1" '
        index($0, name "(") == 1 {
            rest = substr($0, length(name) + 2)
            p = index(rest, "): ")
            if (p > 0) { print substr(rest, 1, p - 1) + 0 "\037" substr(rest, p + 3); next }
        }
        /^Pass [123] complete/ || /^Errors: [0-9]+, warnings: [0-9]+, compiled: / { next }
        { print "0\037stray output: " $0 }' "$2"
}

# Assembles each case of block $1 in a file of its own.
run_each() {
    local block=$1 idx org stmt rc
    awk -F '\037' -v b="$block" '$3 == b { print $1 "\037" $5 "\037" $6 }' cases |
    while IFS=$'\037' read -r idx org stmt; do
        {
            [ -n "$org" ] && printf ' org %s\n' "$org"
            printf ' %s\n' "$stmt"
        } > one.asm
        rm -f one.raw
        # shellcheck disable=SC2086
        "$brimvex" --nologo $options --raw=one.raw one.asm > one.log 2>&1
        rc=$?
        collect_messages one.asm one.log > one.msg
        [ $rc -le 1 ] || echo "0"$'\037'"stray output: exit status $rc" >> one.msg
        awk -v idx="$idx" -v msgs=one.msg '
            BEGIN { m = ""; while ((getline l < msgs) > 0) { split(l, r, "\037"); if (!(r[2] in seen)) { seen[r[2]] = 1; m = m (m == "" ? "" : " / ") r[2] } } }
            { for (i = 1; i <= NF; i++) b = b (b == "" ? "" : " ") toupper($i) }
            END { print idx "\037" b "\037" m }' <(od -An -v -tx1 one.raw 2>/dev/null) >> actual
    done
}

blocks=$(awk -F '\037' '{ print $3 }' cases | uniq)
for block in $blocks; do
    options=$(awk -F '\037' -v b="$block" '$3 == b { print $4; exit }' cases)
    if [ "${Z80_TABLE_EACH:-0}" = 1 ]; then
        run_each "$block"
        continue
    fi
    # The packed source and, per source line, the case it belongs to.
    awk -F '\037' -v b="$block" -v map="b$block.map" '
        $3 != b { next }
        {
            if ($5 != "") { print " org " $5; print ++ln "\037" $1 > map }
            print "z" $1 ": " $6; print ++ln "\037" $1 > map
            print "y" $1 ":";     print ++ln "\037" $1 > map
            id[++n] = $1
        }
        END {
            for (i = 1; i <= n; i += 8) {
                s = " dw "
                for (j = i; j < i + 8 && j <= n; j++) s = s (j > i ? "," : "") "y" id[j] "-z" id[j]
                print s
            }
            print " db \"ZTAB\""
        }' cases > "b$block.asm"
    # shellcheck disable=SC2086
    "$brimvex" --nologo $options --raw="b$block.raw" "b$block.asm" > "b$block.log" 2>&1
    rc=$?
    collect_messages "b$block.asm" "b$block.log" > "b$block.msg"
    od -An -v -tx1 "b$block.raw" > "b$block.hex" 2>/dev/null
    # Cut the raw bytes into cases with the trailer's lengths; fail (status 3)
    # when the trailer does not account for every byte.
    awk -F '\037' -v b="$block" -v opts="$options" -v hex="b$block.hex" -v map="b$block.map" -v msgs="b$block.msg" '
        function hv(s) { return index("0123456789abcdef", substr(s, 1, 1)) * 16 + index("0123456789abcdef", substr(s, 2, 1)) - 17 }
        BEGIN {
            nb = 0
            while ((getline l < hex) > 0) { k = split(l, t, /[ \t]+/); for (i = 1; i <= k; i++) if (t[i] != "") byte[nb++] = t[i] }
            while ((getline l < map) > 0) { split(l, r, "\037"); owner[r[1]] = r[2] }
        }
        $3 == b { id[++n] = $1 }
        END {
            tpos = nb - 4 - 2 * n
            if (tpos < 0 || byte[nb-4] byte[nb-3] byte[nb-2] byte[nb-1] != "5a544142") exit 3
            total = 0
            for (i = 1; i <= n; i++) { len[i] = hv(byte[tpos + 2*i - 2]) + 256 * hv(byte[tpos + 2*i - 1]); total += len[i] }
            if (total != tpos) exit 3
            while ((getline l < msgs) > 0) {
                split(l, r, "\037")
                c = (r[1] in owner) ? owner[r[1]] : "block"
                if (!((c, r[2]) in seen)) { seen[c, r[2]] = 1; m[c] = m[c] (m[c] == "" ? "" : " / ") r[2] }
            }
            if ("block" in m) print "block " b " (options: " (opts == "" ? "none" : opts) "): " m["block"] > "problems"
            a = 0
            for (i = 1; i <= n; i++) {
                s = ""
                for (j = 0; j < len[i]; j++) s = s (j ? " " : "") toupper(byte[a + j])
                a += len[i]
                print id[i] "\037" s "\037" m[id[i]]
            }
        }' cases > "b$block.actual"
    ok=$?
    if [ $rc -gt 1 ] || [ $ok != 0 ]; then
        echo "packed run of block $block broke down (exit status $rc$( [ $ok = 3 ] && echo ', inconsistent raw output')); assembling its cases one by one"
        sed -n '1,20p' "b$block.log" | sed 's/^/    /'
        run_each "$block"
    else
        cat "b$block.actual" >> actual
    fi
done

awk -F '\037' -v table="$table" -v actualf=actual -v probf=problems '
BEGIN {
    while ((getline l < actualf) > 0) { split(l, r, "\037"); have[r[1]] = 1; got[r[1]] = r[2]; msg[r[1]] = r[3] }
    while ((getline l < probf) > 0) { print "FAIL: " l; blockfail++ }
    pass = 0; fail = 0
}
function report(why) {
    fail++
    printf "%s:%d: %s%s\n    %s\n", table, $2, $6, ($4 == "" ? "" : "   [" $4 "]"), why
    if (msg[$1] != "") printf "    messages: %s\n", msg[$1]
}
{
    if (!($1 in have)) { report("not assembled"); next }
    if (index(msg[$1], "stray output: ")) { report("the assembler misbehaved"); next }
    if ($7 == "!") {
        if (got[$1] != "") report("expected Illegal instruction and no bytes, got " got[$1])
        else if (index(msg[$1], "error: Illegal instruction") == 0) report("expected Illegal instruction")
        else pass++
        next
    }
    if (got[$1] != $7) { report("expected " $7 "\n    got      " (got[$1] == "" ? "nothing" : got[$1])); next }
    if (msg[$1] != "") { report("assembled with messages"); next }
    pass++
}
END {
    printf "z80 table: %d cases, %d passed, %d failed\n", pass + fail, pass, fail
    printf "%d passed, %d failed\n", pass, fail + blockfail
    exit (fail + blockfail) ? 1 : 0
}' cases
