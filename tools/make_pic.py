#!/usr/bin/env python3
"""Generate data/tintmill.pic, the preview picture.

The picture is Freedoom's HELP screen (freedoom2.wad, DOOM picture format),
cropped to 320 x 169 pixels below its heading: item and weapon graphics in
most of the palette's colour ramps, so every effect of the previews shows.
169 rows keep the picture data within the preview buffer (4 + 320 * 169 =
54084 bytes of at most 54088) and leave the hint text rows free.

File layout: marker 0xFD, load segment and offset (two unused words, 0),
data length L, then the data: width in bits (width * 8), height, pixels row
by row. Words are 16-bit little-endian.

Usage: make_pic.py [WADFILE [OUTPUT]]
"""

import os
import struct
import sys

import wad

DEFAULT_OUT = os.path.join(os.path.dirname(__file__), "..", "data",
                           "tintmill.pic")
LUMP = "HELP"
TOP = 22            # first row kept: just below the heading
WIDTH, HEIGHT = 320, 169


def build(wad_path):
    width, height, rows = wad.decode_picture(
        wad.lump(wad.read_wad(wad_path), LUMP))
    if width < WIDTH or height < TOP + HEIGHT:
        raise wad.WadError(f"{LUMP} is smaller than {WIDTH}x{TOP + HEIGHT}")
    pixels = bytearray()
    for row in rows[TOP:TOP + HEIGHT]:
        # A full-screen picture has no gaps; colour 0 would stand in for one.
        pixels += bytes(0 if p is None else p for p in row[:WIDTH])
    data = struct.pack("<HH", WIDTH * 8, HEIGHT) + pixels
    assert len(data) <= 54088
    return struct.pack("<BHHH", 0xFD, 0, 0, len(data)) + data


def main(argv):
    return wad.generate(argv, build, DEFAULT_OUT)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
