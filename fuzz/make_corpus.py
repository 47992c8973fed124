#!/usr/bin/env python3
"""Writes the seed corpora in fuzz/corpus/<target>/: a few small files for each reader,
good ones and the near misses its checks tell apart. Run from anywhere; overwrites."""
import pathlib
import struct
import zlib

HERE = pathlib.Path(__file__).resolve().parent


def put(target, name, data):
    folder = HERE / "corpus" / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(bytes(data))


def bmp(bits, colours=256, pixels=b"\0" * 16):
    """A 4x4 BMP with a 40-byte information header and a colour table at offset 54."""
    table = b"".join(bytes([i, 255 - i, i ^ 0x55, 0]) for i in range(colours))
    offset = 54 + len(table)
    head = b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, 4, 4, 1, bits, 0, len(pixels), 2835, 2835, colours, 0)
    return head + info + table + pixels


def bmp_seeds():
    put("fuzz_bmp", "8bit.bmp", bmp(8))
    put("fuzz_bmp", "8bit-16-colours.bmp", bmp(8, colours=16))  # table cut short
    put("fuzz_bmp", "24bit.bmp", bmp(24, colours=0, pixels=b"\x10\x20\x30" * 16))
    put("fuzz_bmp", "header-only.bmp", bmp(8, colours=0, pixels=b""))
    put("fuzz_bmp", "pcx.pcx", bytes([0x0A, 5, 1, 8]) + b"\0" * 124)


def data_file(size=24066, check=16):
    palettes = bytes((p * 17 + c * 3 + k) & 0xFF for p in range(14) for c in range(256) for k in range(3))
    maps = bytes((c * (32 - m) // 32) & 0xFF for m in range(34) for c in range(256))
    font = bytes((g + r) & 0xFF for g in range(256) for r in range(18))
    whole = palettes + maps + struct.pack("<h", check) + font
    return whole[:size]


def data_file_seeds():
    put("fuzz_data_file", "good.dat", data_file())
    put("fuzz_data_file", "bad-check.dat", data_file(check=0x1010))
    put("fuzz_data_file", "no-font.dat", data_file(size=19458))
    put("fuzz_data_file", "one-palette.dat", data_file(size=768))


def picture(width, height, declared=None, marker=0xFD):
    data = struct.pack("<HH", width * 8, height) + bytes((x ^ y) & 0xFF for y in range(height) for x in range(width))
    length = len(data) if declared is None else declared
    return bytes([marker]) + struct.pack("<HHH", 0xA000, 0, length) + data


def picture_seeds():
    put("fuzz_preview_picture", "4x3.pic", picture(4, 3))
    put("fuzz_preview_picture", "empty-picture.pic", picture(0, 0))
    put("fuzz_preview_picture", "declares-more.pic", picture(4, 3, declared=40))
    put("fuzz_preview_picture", "too-wide.pic", picture(321, 1))
    put("fuzz_preview_picture", "no-marker.pic", picture(2, 2, marker=0xFE))
    put("fuzz_preview_picture", "header-only.pic", picture(0, 0)[:7])


def doom_picture(columns, height=8):
    """A picture in DOOM's column format; each column a list of (top, pixels) posts."""
    head = struct.pack("<hhhh", len(columns), height, 0, 0)
    body = b""
    offsets = []
    for posts in columns:
        offsets.append(8 + 4 * len(columns) + len(body))
        for top, pixels in posts:
            body += bytes([top, len(pixels), 0]) + bytes(pixels) + b"\0"
        body += b"\xff"
    return head + b"".join(struct.pack("<I", o) for o in offsets) + body


def doom_picture_seeds():
    put("fuzz_doom_picture", "small.lmp", doom_picture([[(0, [1, 2, 3])], [(1, [4]), (4, [5, 6])]]))
    put("fuzz_doom_picture", "tall.lmp", doom_picture([[(0, range(200)), (100, range(200)), (0, [9])]], 600))
    shared = bytearray(doom_picture([[(0, [1, 2])], [(0, [3])]]))
    shared[12:16] = shared[8:12]
    put("fuzz_doom_picture", "shared-column.lmp", bytes(shared))
    put("fuzz_doom_picture", "cut-short.lmp", doom_picture([[(0, [1, 2, 3])]])[:-2])


def tranmap(percent, colours, excluded=()):
    """Percentage, 32 bytes of left-out entries, then the palette."""
    bits = bytearray(32)
    for c in excluded:
        bits[c // 8] |= 1 << (c % 8)
    return bytes([percent]) + bytes(bits) + bytes(channel for colour in colours for channel in colour)


def tranmap_seeds():
    x = 1994
    random = []
    for _ in range(768):
        x = (x * 1103515245 + 12345) & 0x7FFFFFFF
        random.append((x >> 16) & 255)
    random = [tuple(random[3 * c:3 * c + 3]) for c in range(256)]
    few = [(v[c % 7], v[c // 7 % 7], v[c // 49 % 7]) for v in [(0, 2, 4, 128, 130, 253, 255)] for c in range(256)]
    greys = [(c & ~7,) * 3 for c in range(256)]
    put("fuzz_engine_tranmap", "random-66.bin", tranmap(66, random))
    put("fuzz_engine_tranmap", "few-50.bin", tranmap(50, few))
    put("fuzz_engine_tranmap", "greys-without-highest.bin", tranmap(50, greys, range(248, 256)))
    put("fuzz_engine_tranmap", "random-every-third-out.bin", tranmap(40, random, range(0, 256, 3)))
    put("fuzz_engine_tranmap", "short.bin", tranmap(100, random[:10]))


def nearest_seeds():
    """Metric, 32 bytes of left-out entries, the palette, then targets of 3 bytes."""
    x = 77
    random = []
    for _ in range(768 + 3 * 64):
        x = (x * 1103515245 + 12345) & 0x7FFFFFFF
        random.append((x >> 16) & 255)
    palette, targets = bytes(random[:768]), bytes(random[768:])
    few = bytes((0, 1, 63, 65, 127, 129, 191, 193, 255)[(c * 7 + k * 3) % 9] for c in range(256) for k in range(3))
    every_third = bytearray(32)
    for c in range(0, 256, 3):
        every_third[c // 8] |= 1 << (c % 8)
    for metric, name in enumerate(("rgb", "redmean", "cie76", "ciede2000", "oklab")):
        put("fuzz_nearest", name + "-random.bin", bytes([metric]) + bytes(32) + palette + targets)
        put("fuzz_nearest", name + "-few.bin", bytes([metric]) + bytes(every_third) + few + targets[:60])
    put("fuzz_nearest", "short.bin", bytes([3]) + bytes(32) + palette[:30])


def command_line(*args):
    return b"\0".join(a.encode() for a in args)


def cli_seeds():
    put("fuzz_cli_options", "export", command_line("export", "out.wad"))
    put("fuzz_cli_options", "export-all", command_line(
        "export", "out.wad", "--data", "d", "--base-bmp", "b.bmp", "--damage", "2", "--distance", "0,0,0",
        "--range", "11", "--light", "255,255,255", "--dark", "1,2,3", "--reverse", "--pickup", "215,186,69",
        "--radsuit", "0,256,0", "--lumps", "l"))
    put("fuzz_cli_options", "equals", command_line("export", "--damage=9", "--pickup=1,2", "o"))
    put("fuzz_cli_options", "render", command_line("render", "sheet.png", "--base-png", "p.png", "--range", "3"))
    put("fuzz_cli_options", "palette", command_line("palette", "--palette", "13", "out.gpl", "--base-wad", "d.wad"))
    put("fuzz_cli_options", "bases", command_line(
        "export", "o.wad", "--base-pal", "a.pal", "--base-gpl", "b.gpl", "--base-act", "c.act", "--base-lump", "d"))
    put("fuzz_cli_options", "help", command_line("--help"))
    put("fuzz_cli_options", "version", command_line("--version"))
    put("fuzz_cli_options", "unknown", command_line("import", "-x", "--", "a"))
    put("fuzz_cli_options", "names-and-hex", command_line(
        "render", "s.png", "--damage", "keep-details", "--range", "Pale-Red", "--distance", "#50607f", "--light", "#FFFFFF"))
    put("fuzz_cli_options", "matching", command_line(
        "export", "o.wad", "--match", "ciede2000", "--fullbright", "176-191,208", "--exclude", "0,112-127,255", "--quiet"))
    put("fuzz_cli_options", "colormaps", command_line(
        "export", "o.wad", "--colormap", "WATERMAP=fade:#102040,tint:#2040A0@35", "--colormap=FOGMAP=tint:#808080@100",
        "--tranmap", "66", "--blend", "alpha", "--linear", "--no-signature"))
    put("fuzz_cli_options", "colormap-bad", command_line("export", "o.wad", "--colormap", "watermap=fade:#10204"))
    put("fuzz_cli_options", "tranmap", command_line(
        "tranmap", "t.wad", "--percent", "50", "--blend", "additive", "--lump-name", "TINTTAB", "--exclude", "0-254"))
    put("fuzz_cli_options", "tranmap-stdout", command_line("tranmap", "-", "--blend", "boom", "--match", "oklab"))
    put("fuzz_cli_options", "palette-stdout", command_line("palette", "-", "--format", "act", "--palette", "2"))
    put("fuzz_cli_options", "settings", command_line(
        "render", "-", "--settings", "s.json", "--save-settings=t.json", "--fade-style", "keep-hue"))
    put("fuzz_cli_options", "program-here", command_line("--here", "my\tpal.wad"))  # the program's own arguments


def png_chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def png(colours, colour_type=3):
    head = struct.pack(">IIBBBBB", 2, 1, 8, colour_type, 0, 0, 0)
    plte = bytes((i * 3 + k) & 0xFF for i in range(colours) for k in range(3))
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", head) + png_chunk(b"PLTE", plte)
            + png_chunk(b"IDAT", zlib.compress(b"\0\0\0")) + png_chunk(b"IEND", b""))


def wad(lumps, kind=b"PWAD"):
    body, directory = b"", b""
    for name, data in lumps:
        directory += struct.pack("<ii8s", 12 + len(body), len(data), name)
        body += data
    return kind + struct.pack("<ii", len(lumps), 12 + len(body)) + body + directory


def base_palette_seeds():
    """The first byte picks the reader: 0 BMP, 1 PNG, 2 JASC-PAL, 3 GIMP, 4 ACT, 5 lump, 6 WAD."""
    table = bytes((i * 7 + k) & 0xFF for i in range(256) for k in range(3))
    seeds = {
        "bmp": (0, bmp(8)),
        "png-256": (1, png(256)),
        "png-16": (1, png(16)),
        "png-rgb": (1, png(4, colour_type=2)),
        "jasc": (2, b"JASC-PAL\r\n0100\r\n3\r\n0 0 0\r\n255 128 7\r\n1 2 3\r\n"),
        "gimp": (3, b"GIMP Palette\nName: seed\nColumns: 16\n# comment\n  0   0   0\tblack\n255 255 255 white\n"),
        "act-768": (4, table),
        "act-772": (4, table + struct.pack(">HH", 16, 0)),
        "lump": (5, table * 2),
        "wad": (6, wad([(b"COLORMAP", b"\0" * 256), (b"PLAYPAL", table), (b"playpal", table)], b"IWAD")),
    }
    for name, (selector, data) in seeds.items():
        put("fuzz_base_palette", name, bytes([selector]) + data)


def mod_rewrite_seeds():
    """First byte: even a WAD, odd a PK3 (zip archives as Python writes them: stored, deflated,
    with data descriptors, with ZIP64 extra fields)."""
    import io
    import zipfile

    put("fuzz_mod_rewrite", "wad", bytes([0]) + wad([(b"MAP01", b""), (b"THINGS", b"\1" * 20), (b"S_START", b""),
                                                       (b"TROOA1", b"\2" * 30), (b"S_END", b""), (b"PLAYPAL", b"\3" * 768)]))
    put("fuzz_mod_rewrite", "iwad", bytes([2]) + wad([(b"A", b"xy"), (b"B", b"")], b"IWAD"))

    def archive(write):
        buffer = io.BytesIO()
        with zipfile.ZipFile(buffer, "w") as archive:
            write(archive)
        return buffer.getvalue()

    def plain(archive):
        archive.comment = b"seed"
        archive.writestr("maps/", b"")
        archive.writestr(zipfile.ZipInfo("sprites/TROOA1.lmp", (1994, 1, 1, 0, 0, 0)), b"\2" * 300,
                         zipfile.ZIP_DEFLATED)
        archive.writestr(zipfile.ZipInfo("PLAYPAL.lmp", (1994, 1, 1, 0, 0, 0)), b"\3" * 768, zipfile.ZIP_STORED)

    def zip64(archive):
        info = zipfile.ZipInfo("colormaps/FOGMAP.lmp", (1994, 1, 1, 0, 0, 0))
        info.compress_type = zipfile.ZIP_DEFLATED
        with archive.open(info, "w", force_zip64=True) as entry:
            entry.write(b"\4" * 512)

    class Unseekable(io.RawIOBase):
        def __init__(self):
            self.data = bytearray()

        def writable(self):
            return True

        def write(self, b):
            self.data += b
            return len(b)

    stream = Unseekable()
    with zipfile.ZipFile(stream, "w", zipfile.ZIP_DEFLATED) as described:  # sizes after the data
        described.writestr(zipfile.ZipInfo("flats/FLOOR0_1.lmp", (1994, 1, 1, 0, 0, 0)), b"\5" * 4096)
    put("fuzz_mod_rewrite", "pk3", bytes([1]) + archive(plain))
    put("fuzz_mod_rewrite", "pk3-zip64", bytes([1]) + archive(zip64))
    put("fuzz_mod_rewrite", "pk3-descriptor", bytes([1]) + bytes(stream.data))


def text_seeds():
    """First byte: how many input events follow (the viewer's keys and clicks); then the file."""
    lines = "".join("Line %d of the notes, with some words to wrap.\r\n" % i for i in range(40)).encode()
    seeds = {
        "crlf": bytes([4, 0, 0, 7, 200]) + lines,
        "lf-no-final-end": bytes([2, 2, 3]) + b"one\ntwo\nthree",
        "cr-only": bytes([1, 0]) + b"mac\rstyle\rlines\r",
        "long-line": bytes([3, 5, 5, 7]) + b"x" * 3000 + b"\n",
        "every-byte": bytes([2, 8, 11]) + bytes(range(256)),
        "empty": bytes([0]),
    }
    for name, data in seeds.items():
        put("fuzz_text_file", name, data)


def settings_seeds():
    """First byte: the command (0 export, 1 render, 2 palette, 3 tranmap); then the file: a
    full export's, a render's, other commands' keys, and files with bad keys and values."""
    seeds = {
        "export.json": (0, '{"tintmill-settings": 1, "damage": "normal", "distance": "#0A141E", "light": "#000000", '
                           '"dark": "#FFFFFF", "pickup": "#D7BB45", "radsuit": "#00FF00", "match": "ciede2000", '
                           '"fade-style": "keep-hue", "fullbright": "176-191,208", "exclude": "0", "quiet": false, '
                           '"no-signature": false, "tranmap": 40, "blend": "alpha", "linear": true, '
                           '"colormap": ["FOGMAP=fade:#505060,tint:#102030@20"]}'),
        "ranges.json": (1, '{"tintmill-settings": 1, "damage": 2, "range": "amber", "reverse": true, "base-bmp": "p.bmp"}'),
        "palette.json": (2, '{"tintmill-settings": 1, "palette": 13, "format": "gpl", "lumps": "l", "data": "d"}'),
        "tranmap.json": (3, '{"tintmill-settings": 1, "percent": 50, "blend": "additive", "lump-name": "TINTTAB"}'),
        "bad-value.json": (0, '{"tintmill-settings": 1, "damage": 7, "percent": 10}'),
        "bad-key.json": (0, '{"tintmill-settings": 1, "damge": 1}'),
        "no-version.json": (1, '{"match": "oklab"}'),
        "not-json.json": (3, '{"tintmill-settings": 1,'),
    }
    for name, (command, text) in seeds.items():
        put("fuzz_settings_file", name, bytes([command]) + text.encode())


if __name__ == "__main__":
    bmp_seeds()
    data_file_seeds()
    picture_seeds()
    doom_picture_seeds()
    tranmap_seeds()
    nearest_seeds()
    cli_seeds()
    base_palette_seeds()
    mod_rewrite_seeds()
    text_seeds()
    settings_seeds()
