assemble trd_empty.asm >/dev/null
poke() { printf "$2" | dd of=x.trd bs=1 seek=$(($1)) conv=notrunc status=none; }
show() { echo "entry 0: $(od -An -tx1 -N 16 x.trd)"; echo "entry 1: $(od -An -tx1 -j 16 -N 16 x.trd)"
         echo "information: $(od -An -tx1 -j $((0x8E1)) -N 6 x.trd), deleted $(od -An -tx1 -j $((0x8F4)) -N 1 x.trd)"; }
try() { cp x.trd before.trd; assemble trd_edge.asm | grep -E 'error|Errors'
        cmp -s before.trd x.trd && echo "image unchanged" || echo "image changed"; }

echo "== a deleted entry is reused: the file count stays, the deleted count drops"
cp e.trd x.trd
poke 0 '\001OLD    C\000\200\000\002\002\000\001'
poke 0x8E1 '\002\001\026\001\356\011'
poke 0x8F4 '\001'
try; show
echo "data: $(od -An -tx1 -j $((0x1200)) -N 4 x.trd)"

echo "== 128 entries in use"
cp e.trd x.trd
for i in $(seq 0 127); do poke $((i * 16)) 'FULL    C'; done
try

echo "== no free sectors"
cp e.trd x.trd
poke 0x8E5 '\000\000'
try

echo "== a file that is not a TRD image"
head -c 100 /dev/zero >x.trd
try

echo "== a first free position inside the catalogue track"
cp e.trd x.trd
poke 0x8E2 '\000'
try

echo "== 255 sectors at most"
assemble trd_big.asm | grep -E 'error|Errors'
echo "MAX:  $(od -An -tx1 -N 16 big.trd)"
echo "AUTO: $(od -An -tx1 -j 16 -N 16 big.trd)"
echo "information: $(od -An -tx1 -j $((0x8E1)) -N 6 big.trd)"
