# Reads instructions.txt and prints one record per case, fields separated by
# the unit separator (0x1F) so that statements may hold any other character:
#   index, table line, block, options, org, statement, bytes, gnu
# bytes is "!" or upper-case hex pairs joined by single spaces; gnu is empty
# (translate the statement), "-" (no equivalent) or a GNU-as spelling.
# Malformed lines are reported on stderr and make the run exit with 2.

function trim(s) {
    sub(/^[ \t]+/, "", s)
    sub(/[ \t]+$/, "", s)
    return s
}

function bad(why) {
    printf "%s:%d: %s: %s\n", FILENAME, FNR, why, $0 > "/dev/stderr"
    errors++
}

BEGIN { SEP = "\037"; block = 1; options = ""; org = ""; n = 0; errors = 0 }

{
    sub(/\r$/, "")
    line = trim($0)
    if (line == "" || substr(line, 1, 1) == "#")
        next
    if (substr(line, 1, 1) == "@") {
        if (line ~ /^@org[ \t]/) {
            org = trim(substr(line, 5))
        } else if (line ~ /^@options([ \t]|$)/) {
            options = trim(substr(line, 9))
            block++
        } else {
            bad("unknown directive")
        }
        next
    }
    nf = split(line, f, "|")
    if (nf < 2 || nf > 3) { bad("expected 'statement | bytes [| gnu]'"); next }
    stmt = trim(f[1])
    bytes = f[2]
    sub(/#.*/, "", bytes)
    bytes = toupper(trim(bytes))
    gnu = ""
    if (nf == 3) {
        gnu = f[3]
        sub(/#.*/, "", gnu)
        gnu = trim(gnu)
        if (gnu == "") { bad("empty GNU column"); next }
    }
    if (stmt == "") { bad("empty statement"); next }
    if (bytes != "!") {
        m = split(bytes, b, /[ \t]+/)
        bytes = ""
        for (i = 1; i <= m; i++) {
            if (b[i] !~ /^[0-9A-F][0-9A-F]$/) { bytes = "?"; break }
            bytes = bytes (i > 1 ? " " : "") b[i]
        }
        if (bytes == "" || bytes == "?") { bad("bytes must be hex pairs or !"); next }
    }
    n++
    print n SEP FNR SEP block SEP options SEP org SEP stmt SEP bytes SEP gnu
    org = ""
}

END {
    if (errors) exit 2
    if (n == 0) { print FILENAME ": no cases" > "/dev/stderr"; exit 2 }
}
