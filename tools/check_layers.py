#!/usr/bin/env python3
"""Fails when a source file includes a layer its own layer may not include (DESIGN.md's arrows).

Usage: check_layers.py SRC_DIR. Reads every #include "layer/..." under SRC_DIR and prints each
include that points upward or sideways, with its file and line; exits 1 if there is one.
"""
import pathlib
import re
import sys

# What each layer may include besides itself: its arrows in DESIGN.md and what lies below them.
# The file formats include only the workspace, and every layer above may use them.
BELOW_TOOLKIT = {"platform", "fonts", "formats"}
BELOW_BUILDERS = {"matching", "workspace", "formats"}
ALLOWED = {
    "fonts": set(),
    "workspace": set(),
    "formats": {"workspace"},
    "matching": {"workspace", "formats"},
    "builders": BELOW_BUILDERS,
    "tables": {"builders"} | BELOW_BUILDERS,
    "files": {"formats", "workspace"},
    "platform": {"fonts", "formats"},
    "toolkit": BELOW_TOOLKIT,
    "display": {"toolkit", "workspace"} | BELOW_TOOLKIT,
    "screens": {"display", "toolkit", "builders"} | BELOW_TOOLKIT | BELOW_BUILDERS,
    "windows": {"screens", "display", "toolkit", "builders", "tables", "files"}
    | BELOW_TOOLKIT | BELOW_BUILDERS,
    "cli": {"builders", "tables", "files", "fonts"} | BELOW_BUILDERS,
}
# The two backends are chosen by the platform layer and the program entry, nowhere else.
BACKENDS = ("platform/sdl/", "platform/headless/")
BACKEND_USERS = {"platform", "app"}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([a-z_]+)/([^"]*)"')
SYSTEM_SDL = re.compile(r"^\s*#\s*include\s*<SDL")


def faults(src: pathlib.Path):
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        rel = path.relative_to(src)
        layer = rel.parts[0]
        in_sdl = rel.parts[:2] == ("platform", "sdl")
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            where = f"{rel}:{number}"
            if SYSTEM_SDL.match(line) and not in_sdl:
                yield f"{where}: SDL belongs to platform/sdl/ alone"
            match = INCLUDE.match(line)
            if not match:
                continue
            target, rest = match.groups()
            if target not in ALLOWED and target != "app":
                yield f"{where}: \"{target}/\" is no layer of DESIGN.md"
            elif layer not in ALLOWED and layer != "app":
                yield f"{where}: {layer}/ is no layer of DESIGN.md"
            elif layer != "app" and target != layer and target not in ALLOWED[layer]:
                yield f"{where}: {layer}/ may not include {target}/"
            elif f"{target}/{rest}".startswith(BACKENDS) and layer not in BACKEND_USERS:
                yield f"{where}: only platform/ and app/ choose a backend"


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    src = pathlib.Path(sys.argv[1])
    if not src.is_dir():
        print(f"check_layers: {src} is not a folder", file=sys.stderr)
        return 2
    found = list(faults(src))
    for fault in found:
        print(fault)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
