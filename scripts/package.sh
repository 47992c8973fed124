#!/usr/bin/env bash
# Builds the Debian package tintmill_VERSION_ARCH.deb with CPack into the top folder, from a
# release build for the prefix /usr in build-package/. Install it with
#   apt-get install ./tintmill_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh dpkg-dev file
dir=build-package
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DTINTMILL_TESTS=OFF -DTINTMILL_BENCH=OFF >/dev/null
cmake --build "$dir" --parallel
rm -f "$dir"/tintmill_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
cp "$dir"/tintmill_*.deb .
ls tintmill_*.deb
