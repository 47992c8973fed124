#!/usr/bin/env python3
"""Generate the desktop icons desktop/icons/tintmill-N.png from the program's own
graphics: the base palette of data/tintmill.dat as a 16 x 16 grid of swatches, fading
from full colour at the top to its darkest colour map at the bottom (as the program's
distance fade does), with the letter T of the program's screen font on it.

Usage: make_icon.py [DATFILE [OUTDIR]]
"""

import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_DAT = os.path.join(HERE, "..", "data", "tintmill.dat")
DEFAULT_OUT = os.path.join(HERE, "..", "desktop", "icons")
SIZES = (16, 32, 48, 64, 128, 256)

PALETTE_BYTES = 14 * 256 * 3
MAP_BYTES = 34 * 256
FONT_OFFSET = PALETTE_BYTES + MAP_BYTES + 2
GLYPH_ROWS = 18
FONT_ROWS = 16

BIG = 256  # drawn at this size, then each size is an average of the pixels it covers


def png(width, height, rgba):
    """A PNG file of 8-bit RGBA rows (bytes, row after row)."""
    raw = b"".join(b"\0" + rgba[y * width * 4:(y + 1) * width * 4] for y in range(height))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def draw(dat):
    palette = [tuple(dat[3 * i:3 * i + 3]) for i in range(256)]
    maps = [dat[PALETTE_BYTES + 256 * m:PALETTE_BYTES + 256 * (m + 1)] for m in range(34)]
    glyph = dat[FONT_OFFSET + GLYPH_ROWS * ord("T"):][:FONT_ROWS]

    pixels = [[(0, 0, 0, 0)] * BIG for _ in range(BIG)]
    # A rounded square of swatches: row r of the grid is seen through distance map 2r.
    swatch, margin, radius = 15, 8, 24
    for y in range(BIG):
        for x in range(BIG):
            cx = min(max(x, margin + radius), BIG - 1 - margin - radius)
            cy = min(max(y, margin + radius), BIG - 1 - margin - radius)
            if (x - cx) ** 2 + (y - cy) ** 2 > radius * radius:
                continue
            gx, gy = (x - margin) // swatch, (y - margin) // swatch
            inside = 0 <= gx < 16 and 0 <= gy < 16
            on_swatch = inside and (x - margin) % swatch < swatch - 1 and (y - margin) % swatch < swatch - 1
            if on_swatch:
                index = maps[2 * gy][gy * 16 + gx]
                pixels[y][x] = palette[index] + (255,)
            else:
                pixels[y][x] = (16, 16, 16, 255)
    # The letter, 10 times its size, in white with a black edge.
    scale = 10
    left, top = (BIG - 8 * scale) // 2, (BIG - FONT_ROWS * scale) // 2
    ink = [[(glyph[r] >> (7 - c)) & 1 for c in range(8)] for r in range(FONT_ROWS)]

    def inked(x, y):
        c, r = (x - left) // scale, (y - top) // scale
        return 0 <= c < 8 and 0 <= r < FONT_ROWS and ink[r][c] and x >= left and y >= top

    edge = 5
    for y in range(BIG):
        for x in range(BIG):
            if inked(x, y):
                pixels[y][x] = (255, 255, 255, 255)
            elif any(inked(x + dx, y + dy) for dx in (-edge, 0, edge) for dy in (-edge, 0, edge)):
                pixels[y][x] = (0, 0, 0, 255)
    return pixels


def scaled(pixels, size):
    """Each pixel the average of the square it covers (colour weighted by opacity)."""
    out = bytearray()
    for y in range(size):
        rows = range(y * BIG // size, (y + 1) * BIG // size)
        for x in range(size):
            columns = range(x * BIG // size, (x + 1) * BIG // size)
            r = g = b = a = 0
            for yy in rows:
                for xx in columns:
                    pr, pg, pb, pa = pixels[yy][xx]
                    r, g, b, a = r + pr * pa, g + pg * pa, b + pb * pa, a + pa
            n = len(rows) * len(columns)
            out += bytes((r // a, g // a, b // a, a // n) if a else (0, 0, 0, 0))
    return bytes(out)


def main():
    dat_path = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_DAT
    out_dir = sys.argv[2] if len(sys.argv) > 2 else DEFAULT_OUT
    with open(dat_path, "rb") as f:
        dat = f.read()
    pixels = draw(dat)
    os.makedirs(out_dir, exist_ok=True)
    for size in SIZES:
        with open(os.path.join(out_dir, "tintmill-%d.png" % size), "wb") as f:
            f.write(png(size, size, scaled(pixels, size)))


if __name__ == "__main__":
    main()
