#!/usr/bin/env bash
# The installed program, started with a fresh home folder, fills the user's folder from the
# files installed beside it (not from the source tree) and starts there; an edited file
# stays on the next run; --here uses the current folder.
#   check_first_run.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/usr" >/dev/null
shipped="$work/usr/share/tintmill"
# Marks that tell the installed files from the source tree's: the text, and the first
# colour of the base palette.
echo "installed copy" >"$shipped/tintmill.txt"
printf '\x07' | dd of="$shipped/tintmill.dat" bs=1 seek=0 count=1 conv=notrunc 2>/dev/null

# No display: the program stops after its console phase, with its own message.
run() { (cd "$1" && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 HOME="$work/home" \
          XDG_DATA_HOME= "$work/usr/games/tintmill" "${@:2}" </dev/null >"$work/out" 2>"$work/err") || true; }
fail() { echo "FAILED: $*"; echo "--- stdout"; cat "$work/out"; echo "--- stderr"; cat "$work/err"; exit 1; }

mkdir -p "$work/home"
run "$work/home"
user="$work/home/.local/share/tintmill"
grep -q "^Loading data\.\.\.\." "$work/out" || fail "the console phase did not load the data file"
grep -q "copied tintmill.dat tintmill.txt tintmill.doc tintmill.pic into $user" "$work/err" || fail "no first-run copy"
for f in tintmill.dat tintmill.txt tintmill.doc tintmill.pic; do
  cmp -s "$shipped/$f" "$user/$f" || fail "$f is not the installed one"
done

echo "edited" >"$user/tintmill.txt"
rm "$user/tintmill.pic"
run "$work/home"
[ "$(cat "$user/tintmill.txt")" = edited ] || fail "the user's edited tintmill.txt was replaced"
grep -q "copied tintmill.pic into" "$work/err" || fail "a missing file was not copied again"

mkdir "$work/elsewhere"
run "$work/elsewhere" --here
grep -q "The file tintmill.txt is missing" "$work/out" || fail "--here did not use the current folder"
# tintmill-cli, from a folder without a data file, uses the installed one.
first=$(cd "$work/elsewhere" && "$work/usr/bin/tintmill-cli" palette - --format act | head -c 1 | od -An -tu1 | tr -d ' ')
[ "$first" = 7 ] || fail "tintmill-cli did not use the installed tintmill.dat (first channel $first)"
echo "first run: ok"
