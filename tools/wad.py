#!/usr/bin/env python3
"""Read lumps from a DOOM WAD file and decode DOOM picture-format lumps.

    import wad
    lumps = wad.read_wad("/usr/share/games/doom/freedoom2.wad")
    playpal = wad.lump(lumps, "PLAYPAL")
    width, height, pixels = wad.decode_picture(wad.lump(lumps, "TITLEPIC"))

`pixels` is a list of rows of palette indices; None marks a transparent
pixel (a gap between a column's posts).

Command line: `wad.py WADFILE [NAME ...]` lists the directory, or the
named lumps with their sizes and, for pictures, their dimensions.
"""

import os
import struct
import sys

FREEDOOM2 = "/usr/share/games/doom/freedoom2.wad"


class WadError(Exception):
    """A WAD file or lump that cannot be read as one."""


def read_wad(path):
    """The WAD's lumps in directory order, as (name, bytes) pairs."""
    with open(path, "rb") as handle:
        data = handle.read()
    if len(data) < 12 or data[:4] not in (b"IWAD", b"PWAD"):
        raise WadError(f"{path}: not a WAD file")
    count, directory = struct.unpack_from("<ii", data, 4)
    if count < 0 or directory < 12 or directory + 16 * count > len(data):
        raise WadError(f"{path}: directory outside the file")
    lumps = []
    for i in range(count):
        offset, size, raw_name = struct.unpack_from("<ii8s", data,
                                                    directory + 16 * i)
        name = raw_name.split(b"\0")[0].decode("ascii", "replace")
        if size < 0 or offset < 0 or offset + size > len(data):
            raise WadError(f"{path}: lump {name} outside the file")
        lumps.append((name, data[offset:offset + size]))
    return lumps


def lump(lumps, name):
    """The data of the first lump of that name."""
    for lump_name, data in lumps:
        if lump_name.upper() == name.upper():
            return data
    raise WadError(f"no lump named {name}")


def decode_picture(data):
    """Width, height and rows of a DOOM picture-format (patch) lump."""
    if len(data) < 8:
        raise WadError("picture header cut short")
    width, height, _left, _top = struct.unpack_from("<hhhh", data, 0)
    if width <= 0 or height <= 0 or 8 + 4 * width > len(data):
        raise WadError("picture header out of range")
    rows = [[None] * width for _ in range(height)]
    for x in range(width):
        (pos,) = struct.unpack_from("<I", data, 8 + 4 * x)
        top_delta = -1
        while True:
            if pos >= len(data):
                raise WadError(f"column {x} runs past the lump")
            top = data[pos]
            if top == 0xFF:
                break
            if pos + 3 > len(data):
                raise WadError(f"column {x} post cut short")
            # Tall patches: a top not above the last one is relative to it.
            top = top + top_delta if top <= top_delta else top
            top_delta = top
            length = data[pos + 1]
            start = pos + 3
            if start + length + 1 > len(data):
                raise WadError(f"column {x} post cut short")
            for i in range(length):
                if 0 <= top + i < height:
                    rows[top + i][x] = data[start + i]
            pos = start + length + 1
    return width, height, rows


def generate(argv, build, default_out, errors=()):
    """The command line of a generator of a data file, `NAME [WADFILE [OUTPUT]]`:
    writes build(WADFILE) to OUTPUT and returns the exit status. WADFILE defaults to
    Freedoom's freedoom2.wad (Debian package freedoom). `errors` are the exception
    types, besides OSError and WadError, on which build stops with a message."""
    wad_path = argv[1] if len(argv) > 1 else FREEDOOM2
    out_path = argv[2] if len(argv) > 2 else default_out
    try:
        data = build(wad_path)
    except (OSError, WadError, *errors) as error:
        print(f"{os.path.basename(argv[0])}: {error}", file=sys.stderr)
        return 1
    with open(out_path, "wb") as handle:
        handle.write(data)
    print(f"{out_path}: {len(data)} bytes")
    return 0


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    try:
        lumps = read_wad(argv[1])
        names = argv[2:] or [name for name, _ in lumps]
        for name in names:
            data = lump(lumps, name)
            line = f"{name:8} {len(data):8}"
            try:
                width, height, _ = decode_picture(data)
                line += f"  picture {width}x{height}"
            except WadError:
                pass
            print(line)
    except (OSError, WadError) as error:
        print(f"wad.py: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
