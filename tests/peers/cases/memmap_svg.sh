# The memory map picture, rendered by rsvg-convert: the pixels in the middle
# of the bars show written, overwritten and free bytes where the source put
# them, and the picture names the pages and the ranges.
assemble --memmap=map.svg memmap_svg.asm
rsvg-convert map.svg -o map.png || echo "rsvg-convert failed"
python3 memmap_pixels.py map.svg map.png \
  1:-:0x6400:written 1:-:0xA000:free \
  0:0:0x0800:written 0:0:0x3000:free \
  0:2:0x0200:written 0:2:0x0500:overwritten 0:2:0x0E00:written 0:2:0x2000:free
