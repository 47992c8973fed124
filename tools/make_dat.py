#!/usr/bin/env python3
"""Generate data/tintmill.dat: DOOM's default palettes and colour maps, the
check word and the program's screen font.

Layout (24066 bytes): PLAYPAL (10752), COLORMAP (8704), check word 16
(16-bit little-endian), 256 glyphs of 18 rows in CP437 order.

PLAYPAL and COLORMAP come from Freedoom's freedoom2.wad (Debian package
freedoom). The font is the 8x16 VGA face through psf.py; rows 16 and 17 of
every glyph are blank. The program's own glyphs are drawn here: the swatch
pieces 0xD6 (left end), 0xDB (middle) and 0xE4 (right end), which join into
one solid rounded bar, and the two shades 0xB0 (light) and 0xB1 (denser),
which the program swaps for scroll-bar tracks and the desktop.

Usage: make_dat.py [WADFILE [OUTPUT]]
"""

import os
import struct
import sys

import psf
import wad

DEFAULT_OUT = os.path.join(os.path.dirname(__file__), "..", "data",
                           "tintmill.dat")

GLYPH_ROWS = 18
FONT_ROWS = 16

# Rounded ends of a swatch, one row per pixel line, full cell height so the
# ends meet the full block between them.
SWATCH_LEFT = [0x0F, 0x3F, 0x7F] + [0xFF] * 10 + [0x7F, 0x3F, 0x0F]
SWATCH_RIGHT = [0xF0, 0xFC, 0xFE] + [0xFF] * 10 + [0xFE, 0xFC, 0xF0]
SWATCH_MIDDLE = [0xFF] * FONT_ROWS


def font_block():
    glyphs, _sources = psf.vga_cp437(FONT_ROWS)
    glyphs[0xD6] = SWATCH_LEFT
    glyphs[0xDB] = SWATCH_MIDDLE
    glyphs[0xE4] = SWATCH_RIGHT
    glyphs[0xB0] = psf.draw_block(0x2591, 8, FONT_ROWS)   # one pixel in four
    glyphs[0xB1] = psf.draw_block(0x2592, 8, FONT_ROWS)   # one in two
    block = bytearray()
    for rows in glyphs:
        assert len(rows) == FONT_ROWS and all(0 <= r <= 0xFF for r in rows)
        block += bytes(rows) + bytes(GLYPH_ROWS - FONT_ROWS)
    return bytes(block)


def build(wad_path):
    lumps = wad.read_wad(wad_path)
    playpal = wad.lump(lumps, "PLAYPAL")[:10752]
    colormap = wad.lump(lumps, "COLORMAP")[:8704]
    if len(playpal) != 10752 or len(colormap) != 8704:
        raise wad.WadError("PLAYPAL or COLORMAP shorter than DOOM's")
    data = playpal + colormap + struct.pack("<h", 16) + font_block()
    assert len(data) == 24066
    return data


def main(argv):
    return wad.generate(argv, build, DEFAULT_OUT, (psf.FontError,))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
