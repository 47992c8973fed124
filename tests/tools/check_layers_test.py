#!/usr/bin/env python3
"""The layer checker on small source trees: the arrows it allows and the ones it refuses."""
import pathlib
import subprocess
import sys
import tempfile

CHECKER = pathlib.Path(__file__).resolve().parents[2] / "tools" / "check_layers.py"

# (file, its include, whether the checker must refuse it)
CASES = [
    ("formats/wad_directory.cpp", "workspace/workspace.h", False),
    ("formats/png_encode.cpp", "files/read_bytes.h", True),
    ("formats/pwad.cpp", "cli/options.h", True),
    ("files/read_bytes.h", "formats/byte_source.h", False),
    ("cli/base_source.cpp", "formats/palette_read.h", False),
    ("windows/colour.cpp", "formats/pwad.h", False),
    ("platform/headless/png_writer.cpp", "formats/png_encode.h", False),
    ("platform/render.cpp", "files/read_bytes.h", True),
    ("workspace/workspace.cpp", "formats/result.h", True),
    ("fonts/display_fonts.cpp", "formats/result.h", True),
    ("cli/export.cpp", "platform/headless/headless_backend.h", True),
]


def run(files):
    with tempfile.TemporaryDirectory() as folder:
        src = pathlib.Path(folder)
        for name, include in files:
            path = src / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(f'#include "{include}"\n', encoding="utf-8")
        return subprocess.run([sys.executable, str(CHECKER), str(src)], capture_output=True, text=True)


def main() -> int:
    failed = 0
    for name, include, refused in CASES:
        result = run([(name, include)])
        if (result.returncode == 1) != refused or (refused and f"{name}:1:" not in result.stdout):
            print(f"{name} including {include}: expected {'refusal' if refused else 'acceptance'}, "
                  f"got exit {result.returncode}: {result.stdout}{result.stderr}")
            failed += 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
