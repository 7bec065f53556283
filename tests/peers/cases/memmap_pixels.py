#!/usr/bin/env python3
"""Checks pixels of a memory map picture rendered to PNG.

    memmap_pixels.py MAP.svg MAP.png SECTION:PAGE:OFFSET:KIND...

The bars are the SVG's rect elements of class "page" (data-section,
data-page, data-size); the pixel at the middle of the bar's height, at
OFFSET within the page, must look written (blue), overwritten (red) or free
(light grey). PAGE "-" is the address space without a device. Prints one
line per check, and the page and range names the picture holds.
"""
import struct
import sys
import xml.etree.ElementTree as ET
import zlib


def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, chunks, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    assert depth == 8 and colour in (2, 6) and interlace == 0, "unexpected PNG form"
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    rows, previous, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        rows.append(line)
        previous = line
    return width, height, channels, rows


def kind_of(rgb):
    r, g, b = rgb
    if b > r + 60 and b > g + 20:
        return "written"
    if r > g + 60 and r > b + 60:
        return "overwritten"
    if min(rgb) >= 200 and max(rgb) - min(rgb) <= 12 and max(rgb) < 250:
        return "free"
    return "unclear %02x%02x%02x" % rgb


def main():
    svg, png, checks = sys.argv[1], sys.argv[2], sys.argv[3:]
    root = ET.parse(svg).getroot()
    ns = "{http://www.w3.org/2000/svg}"
    width, height, channels, rows = read_png(png)
    if (root.get("width"), root.get("height")) == (str(width), str(height)):
        print("rendered at the picture's size")
    else:
        print("picture %sx%s, rendered %dx%d" % (root.get("width"), root.get("height"), width, height))
    bars = {}
    for rect in root.iter(ns + "rect"):
        if rect.get("class") == "page":
            page = rect.get("data-page")
            bars[(rect.get("data-section"), "-" if page == "-1" else page)] = rect
    for check in checks:
        section, page, offset, expected = check.split(":")
        bar = bars.get((section, page))
        if bar is None:
            print("%s: no bar" % check)
            continue
        x = float(bar.get("x")) + (int(offset, 16) + 0.5) * float(bar.get("width")) / int(bar.get("data-size"))
        y = float(bar.get("y")) + float(bar.get("height")) / 2
        pixel = rows[int(y)][int(x) * channels:int(x) * channels + 3]
        found = kind_of(tuple(pixel))
        print("section %s page %s offset %s: %s%s" % (section, page, offset, found,
                                                      "" if found == expected else " (expected %s)" % expected))
    texts = [t.text for t in root.iter(ns + "text")]
    print("pages named:", ", ".join(t for t in texts if t.startswith("page ") or t == "64 KiB"))
    print("ranges named:", ", ".join(t for t in texts if t in ("code", "patch", "bank0", "after")))


if __name__ == "__main__":
    main()
