#!/usr/bin/env python3
"""Read PSF1/PSF2 console fonts and give their glyphs in code page 437 order.

Used by the data generators: the program's screen font and the emulated
display's built-in 8x16 and 8x8 fonts come from Debian's VGA console fonts
(package console-setup-linux). No one console font holds every CP437
character, so several fonts of the same VGA face are searched in turn, and
the few characters none of them has are drawn here: box drawing, block
elements and pointer triangles geometrically, others from a close
substitute.

    import psf
    glyphs, sources = psf.vga_cp437(16)      # 256 glyphs of 16 row bytes
    psf.CP437_TO_UNICODE[0xC9]               # 0x2554

    font = psf.load_font("/usr/share/consolefonts/Lat15-VGA16.psf.gz")
    glyphs, sources = psf.cp437_glyphs([font])

Rows are integers, the leftmost pixel in the highest of `width` bits; for
8-pixel-wide fonts each row is one byte as the VGA character generator
takes it.

A font's Unicode table often maps a character it lacks onto a look-alike
(the Latin console fonts show double box lines as single ones). A glyph is
taken for a character only when that character is the glyph's first entry
in the table, or the first entry is not a CP437 character at all.

Command line: `psf.py HEIGHT` (16 or 8) reports where each CP437 glyph of
the default fonts comes from; `psf.py HEIGHT 0xC9 ...` also shows glyphs;
`psf.py FONTFILE [0xC9 ...]` does the same for one font file.
"""

import gzip
import os
import struct
import sys

PSF1_MAGIC = b"\x36\x04"
PSF2_MAGIC = b"\x72\xb5\x4a\x86"

CONSOLE_FONTS = "/usr/share/consolefonts"

# The VGA face in Debian's console fonts: the Greek set holds nearly all of
# CP437 (true double box lines included), the Latin set adds the accented
# letters it lacks. The 8-row set takes last gaps from the 16-row fonts.
DEFAULT_FONTS = {
    16: ["FullGreek-VGA16.psf.gz", "Lat15-VGA16.psf.gz"],
    8: ["FullGreek-VGA8.psf.gz", "Lat15-VGA8.psf.gz",
        "FullGreek-VGA16.psf.gz", "Lat15-VGA16.psf.gz"],
}


class FontError(Exception):
    """A font file that is not a readable PSF font."""


class Font:
    """A console font: size, glyph rows and its Unicode table."""

    def __init__(self, name, width, height, glyphs, unicode_map, primary):
        self.name = name
        self.width = width
        self.height = height
        self.glyphs = glyphs            # list of lists of row ints
        self.unicode_map = unicode_map  # code point -> glyph index
        self.primary = primary          # glyph index -> first code point

    def glyph_for(self, code_point):
        """The rows of the glyph mapped to a code point, or None."""
        index = self.unicode_map.get(code_point)
        if index is None:
            return None
        return list(self.glyphs[index])

    def true_glyph_for(self, code_point):
        """The glyph only when it is drawn for this character, not a
        look-alike borrowed from another CP437 character."""
        index = self.unicode_map.get(code_point)
        if index is None:
            return None
        first = self.primary.get(index, code_point)
        if first != code_point and first in _CP437_SET:
            return None
        return list(self.glyphs[index])


def _read_bytes(path):
    with open(path, "rb") as handle:
        data = handle.read()
    if data[:2] == b"\x1f\x8b":
        try:
            data = gzip.decompress(data)
        except (OSError, EOFError) as error:
            raise FontError(f"{path}: damaged gzip data ({error})")
    return data


def _split_rows(raw, width, height):
    row_bytes = (width + 7) // 8
    rows = []
    for r in range(height):
        value = int.from_bytes(raw[r * row_bytes:(r + 1) * row_bytes], "big")
        rows.append(value >> (row_bytes * 8 - width))
    return rows


def _glyph_table(data, offset, count, size, width, height, path):
    end = offset + count * size
    if end > len(data):
        raise FontError(f"{path}: glyph data cut short")
    glyphs = [_split_rows(data[offset + i * size:offset + (i + 1) * size],
                          width, height) for i in range(count)]
    return glyphs, end


def _add_mapping(unicode_map, primary, code_point, index):
    unicode_map.setdefault(code_point, index)
    primary.setdefault(index, code_point)


def _parse_psf1(data, path):
    if len(data) < 4:
        raise FontError(f"{path}: header cut short")
    mode, height = data[2], data[3]
    count = 512 if mode & 0x01 else 256
    if height == 0:
        raise FontError(f"{path}: zero glyph height")
    glyphs, pos = _glyph_table(data, 4, count, height, 8, height, path)
    unicode_map, primary = {}, {}
    if mode & 0x06:
        # Per glyph: 16-bit code points; 0xFFFE starts sequences (ignored
        # here), 0xFFFF ends the glyph's entry.
        for index in range(count):
            in_sequence = False
            while True:
                if pos + 2 > len(data):
                    raise FontError(f"{path}: Unicode table cut short")
                (value,) = struct.unpack_from("<H", data, pos)
                pos += 2
                if value == 0xFFFF:
                    break
                if value == 0xFFFE:
                    in_sequence = True
                elif not in_sequence:
                    _add_mapping(unicode_map, primary, value, index)
    return Font(path, 8, height, glyphs, unicode_map, primary)


def _parse_psf2(data, path):
    if len(data) < 32:
        raise FontError(f"{path}: header cut short")
    (_magic, _version, header_size, flags, count, size, height,
     width) = struct.unpack_from("<4sIIIIIII", data, 0)
    if width == 0 or height == 0 or count == 0:
        raise FontError(f"{path}: empty glyph size or count")
    if size < height * ((width + 7) // 8):
        raise FontError(f"{path}: glyph size too small for its rows")
    glyphs, pos = _glyph_table(data, header_size, count, size, width,
                               height, path)
    unicode_map, primary = {}, {}
    if flags & 0x01:
        # Per glyph: UTF-8 text; 0xFE starts sequences (ignored here), 0xFF
        # ends the glyph's entry.
        for index in range(count):
            end = data.find(b"\xff", pos)
            if end < 0:
                raise FontError(f"{path}: Unicode table cut short")
            entry = data[pos:end].split(b"\xfe")[0]
            pos = end + 1
            try:
                text = entry.decode("utf-8")
            except UnicodeDecodeError:
                raise FontError(f"{path}: bad UTF-8 in Unicode table")
            for char in text:
                _add_mapping(unicode_map, primary, ord(char), index)
    return Font(path, width, height, glyphs, unicode_map, primary)


def load_font(path):
    """Read a PSF1 or PSF2 font, plain or gzip-compressed."""
    data = _read_bytes(path)
    if data[:2] == PSF1_MAGIC:
        font = _parse_psf1(data, path)
    elif data[:4] == PSF2_MAGIC:
        font = _parse_psf2(data, path)
    else:
        raise FontError(f"{path}: not a PSF font")
    if not font.unicode_map:
        # Without a table the glyphs are taken to be in CP437 order already.
        for index, code_point in enumerate(CP437_TO_UNICODE):
            if index < len(font.glyphs):
                _add_mapping(font.unicode_map, font.primary, code_point,
                             index)
    return font


def _cp437_table():
    low = [0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
           0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
           0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
           0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC]
    table = low + list(range(0x20, 0x7F)) + [0x2302]
    table += [ord(bytes([b]).decode("cp437")) for b in range(0x80, 0x100)]
    return table


# The graphic meaning of each CP437 byte, as the VGA ROM font draws it.
CP437_TO_UNICODE = _cp437_table()
_CP437_SET = set(CP437_TO_UNICODE)

# Near look-alikes, tried only when neither the fonts nor the drawing here
# give a character.
SUBSTITUTES = {
    0x0000: [0x0020],
    0x00A0: [0x0020],
    0x00DF: [0x03B2],
    0x03A9: [0x2126],
    0x00B5: [0x03BC],
    0x2205: [0x03C6, 0x00F8],
    0x03C6: [0x0278, 0x00F8],
    0x03B5: [0x2208],
    0x2219: [0x00B7],
    0x2022: [0x2219, 0x00B7],
    0x20A7: [ord("P")],
    0x207F: [ord("n")],
    0x2302: [0x25B3],
    0x2310: [0x00AC],
}

# Box drawing: (up, down, left, right) arms; 0 none, 1 single, 2 double.
_BOX_ARMS = {
    0x2500: (0, 0, 1, 1), 0x2502: (1, 1, 0, 0), 0x250C: (0, 1, 0, 1),
    0x2510: (0, 1, 1, 0), 0x2514: (1, 0, 0, 1), 0x2518: (1, 0, 1, 0),
    0x251C: (1, 1, 0, 1), 0x2524: (1, 1, 1, 0), 0x252C: (0, 1, 1, 1),
    0x2534: (1, 0, 1, 1), 0x253C: (1, 1, 1, 1), 0x2550: (0, 0, 2, 2),
    0x2551: (2, 2, 0, 0), 0x2552: (0, 1, 0, 2), 0x2553: (0, 2, 0, 1),
    0x2554: (0, 2, 0, 2), 0x2555: (0, 1, 2, 0), 0x2556: (0, 2, 1, 0),
    0x2557: (0, 2, 2, 0), 0x2558: (1, 0, 0, 2), 0x2559: (2, 0, 0, 1),
    0x255A: (2, 0, 0, 2), 0x255B: (1, 0, 2, 0), 0x255C: (2, 0, 1, 0),
    0x255D: (2, 0, 2, 0), 0x255E: (1, 1, 0, 2), 0x255F: (2, 2, 0, 1),
    0x2560: (2, 2, 0, 2), 0x2561: (1, 1, 2, 0), 0x2562: (2, 2, 1, 0),
    0x2563: (2, 2, 2, 0), 0x2564: (0, 1, 2, 2), 0x2565: (0, 2, 1, 1),
    0x2566: (0, 2, 2, 2), 0x2567: (1, 0, 2, 2), 0x2568: (2, 0, 1, 1),
    0x2569: (2, 0, 2, 2), 0x256A: (1, 1, 2, 2), 0x256B: (2, 2, 1, 1),
    0x256C: (2, 2, 2, 2),
}


class _Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [[False] * width for _ in range(height)]

    def vline(self, x, y0, y1):
        for y in range(min(y0, y1), max(y0, y1) + 1):
            self.dot(x, y)

    def hline(self, y, x0, x1):
        for x in range(min(x0, x1), max(x0, x1) + 1):
            self.dot(x, y)

    def dot(self, x, y):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = True

    def rows(self):
        return [sum(1 << (self.width - 1 - x) for x, on in enumerate(line)
                    if on) for line in self.pixels]


def box_geometry(width, height, font=None):
    """Where single and double box lines lie in a cell.

    Measured from the font's own single and double lines when it has them,
    else the VGA layout: single vertical lines two pixels wide at the middle,
    double ones two such lines one pixel apart; single horizontal lines one
    row just above the middle, double ones the rows either side of it.
    """
    c = width // 2 - 1
    r = height // 2 - 1
    geometry = {"single_cols": [c, c + 1],
                "left_wall": [c - 1, c], "right_wall": [c + 2, c + 3],
                "single_row": r, "top_wall": r - 1, "bottom_wall": r + 1}
    if font is None:
        return geometry

    def set_cols(code_point):
        rows = font.true_glyph_for(code_point)
        if rows is None or len(set(rows)) != 1:
            return None
        return [x for x in range(width) if rows[0] >> (width - 1 - x) & 1]

    def set_rows(code_point):
        rows = font.true_glyph_for(code_point)
        if rows is None:
            return None
        full = (1 << width) - 1
        if any(row not in (0, full) for row in rows):
            return None
        return [y for y, row in enumerate(rows) if row == full]

    single_cols, double_cols = set_cols(0x2502), set_cols(0x2551)
    single_rows, double_rows = set_rows(0x2500), set_rows(0x2550)
    if single_cols:
        geometry["single_cols"] = single_cols
    if double_cols and len(double_cols) >= 2:
        gap = [x for x in range(double_cols[0], double_cols[-1])
               if x not in double_cols]
        if gap:
            geometry["left_wall"] = [x for x in double_cols if x < gap[0]]
            geometry["right_wall"] = [x for x in double_cols if x > gap[-1]]
    if single_rows and len(single_rows) == 1:
        geometry["single_row"] = single_rows[0]
    if double_rows and len(double_rows) == 2:
        geometry["top_wall"], geometry["bottom_wall"] = double_rows
    return geometry


def draw_box(code_point, width, height, geometry=None):
    """A box drawing character, or None when it is not one.

    An arm reaches across the lines it joins; a single arm that ends on a
    straight double line stops at its near line; where double lines meet,
    the inner lines turn corners and the outer lines run on.
    """
    arms = _BOX_ARMS.get(code_point)
    if arms is None:
        return None
    g = geometry or box_geometry(width, height)
    up, down, left, right = arms
    cols = {1: g["single_cols"], 2: g["left_wall"] + g["right_wall"]}
    rows = {1: [g["single_row"]], 2: [g["top_wall"], g["bottom_wall"]]}
    canvas = _Canvas(width, height)
    vk, hk = max(up, down), max(left, right)
    if vk == 2 and hk == 2:
        _draw_double_join(canvas, arms, g)
        return canvas.rows()
    # Vertical arms, each ending on the horizontal lines it meets.
    for kind, from_top in ((up, True), (down, False)):
        if not kind:
            continue
        if hk == 0:
            stop = height - 1 if from_top else 0
        elif hk == 2 and left and right and not (up and down):
            stop = g["top_wall"] if from_top else g["bottom_wall"]
        else:
            stop = max(rows[hk]) if from_top else min(rows[hk])
        for x in cols[kind]:
            canvas.vline(x, 0 if from_top else height - 1, stop)
    # Horizontal arms, each ending on the vertical lines it meets.
    for kind, from_left in ((left, True), (right, False)):
        if not kind:
            continue
        if vk == 0:
            stop = width - 1 if from_left else 0
        elif vk == 2 and up and down and not (left and right):
            stop = g["left_wall"][-1] if from_left else g["right_wall"][0]
        else:
            stop = max(cols[vk]) if from_left else min(cols[vk])
        for y in rows[kind]:
            canvas.hline(y, 0 if from_left else width - 1, stop)
    return canvas.rows()


def _draw_double_join(canvas, arms, g):
    """Double lines meeting double lines, drawn quadrant by quadrant.

    In each corner quadrant the wall of the vertical arm and the wall of
    the horizontal arm facing it turn into each other when both arms are
    there; a lone arm's wall runs on to the far line of the crossing pair.
    """
    up, down, left, right = arms
    w, h = canvas.width, canvas.height
    left_wall, right_wall = g["left_wall"], g["right_wall"]
    top_wall, bottom_wall = g["top_wall"], g["bottom_wall"]
    quadrants = (
        # vertical arm, horizontal arm, wall columns, wall row, upper?, left?
        (up, left, left_wall, top_wall, True, True),
        (up, right, right_wall, top_wall, True, False),
        (down, left, left_wall, bottom_wall, False, True),
        (down, right, right_wall, bottom_wall, False, False),
    )
    for vertical, horizontal, wall_cols, wall_row, upper, on_left in quadrants:
        edge_y = 0 if upper else h - 1
        edge_x = 0 if on_left else w - 1
        if vertical and horizontal:
            for x in wall_cols:
                canvas.vline(x, edge_y, wall_row)
            canvas.hline(wall_row, edge_x,
                         wall_cols[-1] if on_left else wall_cols[0])
        elif vertical:
            for x in wall_cols:
                canvas.vline(x, edge_y, bottom_wall if upper else top_wall)
        elif horizontal:
            canvas.hline(wall_row, edge_x, right_wall[-1] if on_left
                         else left_wall[0])


def _shade(code_point, x, y):
    light = x % 4 == (3 if y % 2 == 0 else 1)
    if code_point == 0x2591:
        return light                                    # one pixel in four
    if code_point == 0x2592:
        return (x + y) % 2 == 1                         # one in two
    return x % 4 != (2 if y % 2 == 0 else 0)            # three in four


_BLOCK_SHAPES = {
    0x2588: lambda x, y, w, h: True,
    0x2580: lambda x, y, w, h: y < h // 2,
    0x2584: lambda x, y, w, h: y >= h // 2,
    0x258C: lambda x, y, w, h: x < w // 2,
    0x2590: lambda x, y, w, h: x >= w // 2,
    0x2591: lambda x, y, w, h: _shade(0x2591, x, y),
    0x2592: lambda x, y, w, h: _shade(0x2592, x, y),
    0x2593: lambda x, y, w, h: _shade(0x2593, x, y),
    0x25A0: lambda x, y, w, h: (h // 4 <= y < h - h // 4 and
                                w // 4 <= x < w - w // 4),
}


def draw_block(code_point, width, height):
    """A block element, shade, black square or pointer triangle, or None."""
    shape = _BLOCK_SHAPES.get(code_point)
    if shape is None:
        return _draw_triangle(code_point, width, height)
    canvas = _Canvas(width, height)
    for y in range(height):
        for x in range(width):
            if shape(x, y, width, height):
                canvas.dot(x, y)
    return canvas.rows()


def _draw_triangle(code_point, width, height):
    """Solid triangles pointing right, left, up or down, or None."""
    if code_point not in (0x25BA, 0x25C4, 0x25B2, 0x25BC):
        return None
    canvas = _Canvas(width, height)
    if code_point in (0x25BA, 0x25C4):
        # Widest at the row above the middle, narrowing to a point.
        mid = height // 2 - 1
        half = max(1, (height * 3 + 4) // 8)
        for y in range(max(0, mid - half), min(height, mid + half + 1)):
            reach = (half - abs(y - mid)) * (width - 2) // half
            if code_point == 0x25BA:
                canvas.hline(y, 0, reach)
            else:
                canvas.hline(y, width - 1, width - 1 - reach)
    else:
        rows = min(height - 2, width // 2)
        top = (height - rows) // 2
        for i in range(rows):
            y = top + i if code_point == 0x25B2 else top + rows - 1 - i
            canvas.hline(y, width // 2 - 1 - i, width // 2 + i)
    return canvas.rows()


# Small symbols the 8-row VGA fonts lack, drawn for 8x8 cells.
_EIGHT_ROW_GLYPHS = {
    0x20A7: [0xF8, 0xCC, 0xCC, 0xFA, 0xC6, 0xCF, 0xC6, 0xC7],   # peseta
    0x2310: [0x00, 0x00, 0x00, 0xFC, 0xC0, 0xC0, 0x00, 0x00],   # reversed not
    0x221E: [0x00, 0x00, 0x7E, 0xDB, 0xDB, 0x7E, 0x00, 0x00],   # infinity
    0x2229: [0x78, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0x00],   # intersection
    0x2261: [0x00, 0xFE, 0x00, 0xFE, 0x00, 0xFE, 0x00, 0x00],   # identical to
}


def draw_small(code_point, width, height):
    """A symbol drawn for 8x8 cells, or None."""
    if (width, height) != (8, 8):
        return None
    rows = _EIGHT_ROW_GLYPHS.get(code_point)
    return list(rows) if rows else None


def _rescale(rows, width, from_height, to_height):
    """Fit a glyph to another height, each new row the union of the rows
    it covers."""
    out = []
    for y in range(to_height):
        first = y * from_height // to_height
        last = max(first + 1, (y + 1) * from_height // to_height)
        value = 0
        for row in rows[first:last]:
            value |= row
        out.append(value & ((1 << width) - 1))
    return out


def _hollow_box(width, height):
    canvas = _Canvas(width, height)
    top, bottom = height // 4, height - height // 4 - 1
    canvas.hline(top, 1, width - 2)
    canvas.hline(bottom, 1, width - 2)
    canvas.vline(1, top, bottom)
    canvas.vline(width - 2, top, bottom)
    return canvas.rows()


def cp437_glyphs(fonts):
    """256 glyphs in CP437 order, sized as the first font, and for each byte
    a short note of where its glyph came from.

    Order of search: a true glyph in a font of the same size; a glyph drawn
    here (box, block, shade, triangle, small symbol); a true glyph in a font of another
    height, rescaled; a substitute's glyph; a hollow box.
    """
    base = fonts[0]
    width, height = base.width, base.height
    same = [f for f in fonts if (f.width, f.height) == (width, height)]
    other = [f for f in fonts if f.width == width and f.height != height]
    geometry = box_geometry(width, height, base)
    glyphs, sources = [], []
    for code_point in CP437_TO_UNICODE:
        rows, source = None, None
        for font in same:
            rows = font.true_glyph_for(code_point)
            if rows is not None:
                source = os.path.basename(font.name)
                break
        if rows is None:
            rows = (draw_box(code_point, width, height, geometry) or
                    draw_block(code_point, width, height) or
                    draw_small(code_point, width, height))
            source = "drawn"
        if rows is None:
            for font in other:
                found = font.true_glyph_for(code_point)
                if found is not None:
                    rows = _rescale(found, width, font.height, height)
                    source = "rescaled " + os.path.basename(font.name)
                    break
        if rows is None:
            for substitute in SUBSTITUTES.get(code_point, []):
                for font in same:
                    rows = font.glyph_for(substitute)
                    if rows is not None:
                        source = f"U+{substitute:04X}"
                        break
                if rows is not None:
                    break
        if rows is None:
            rows, source = _hollow_box(width, height), "hollow box"
        glyphs.append(rows)
        sources.append(source)
    return glyphs, sources


def vga_cp437(height, font_dir=CONSOLE_FONTS):
    """The default VGA face in CP437 order: 16 for 8x16, 8 for 8x8."""
    if height not in DEFAULT_FONTS:
        raise FontError(f"no default fonts for height {height}")
    fonts = [load_font(os.path.join(font_dir, name))
             for name in DEFAULT_FONTS[height]]
    return cp437_glyphs(fonts)


def render(rows, width):
    """A glyph as text lines, '#' for a set pixel."""
    return ["".join("#" if row >> (width - 1 - x) & 1 else "."
                    for x in range(width)) for row in rows]


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    try:
        if argv[1].isdigit():
            width = 8
            glyphs, sources = vga_cp437(int(argv[1]))
        else:
            font = load_font(argv[1])
            width = font.width
            glyphs, sources = cp437_glyphs([font])
    except (OSError, FontError) as error:
        print(f"psf.py: {error}", file=sys.stderr)
        return 1
    common = max(set(sources), key=sources.count)
    print(f"most glyphs from {common}; the others:")
    for byte, source in enumerate(sources):
        if source != common:
            print(f"  {byte:02X} U+{CP437_TO_UNICODE[byte]:04X}  {source}")
    for arg in argv[2:]:
        byte = int(arg, 0) & 0xFF
        print(f"{byte:02X} U+{CP437_TO_UNICODE[byte]:04X}")
        print("\n".join(render(glyphs[byte], width)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
