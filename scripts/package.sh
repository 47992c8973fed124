#!/usr/bin/env bash
# Builds the Debian package tintmill_VERSION_ARCH.deb with CPack into the top folder, from a
# release build for the prefix /usr in build-package/. Install it with
#   apt-get install ./tintmill_*.deb
# The compiler and linker flags are Debian's (dpkg-buildflags, every hardening feature), and
# two runs from the same commit give the same bytes, in any folder: file times are clamped to
# the last commit's (SOURCE_DATE_EPOCH), and no folder name of the build is in the binaries.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh dpkg-dev file
dir=build-package
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || date +%s)
fi
export SOURCE_DATE_EPOCH
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# CMake reads CXXFLAGS and LDFLAGS when it first configures a folder, and has no CPPFLAGS:
# start afresh so the flags are today's, and pass the preprocessor's with the compiler's.
rm -rf "$dir"
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG" \
    -DCMAKE_INSTALL_PREFIX=/usr -DTINTMILL_TESTS=OFF -DTINTMILL_BENCH=OFF -DTINTMILL_SOURCE_DATA=OFF >/dev/null
cmake --build "$dir" --parallel
(cd "$dir" && cpack -G DEB >/dev/null)
rm -f tintmill_*.deb
cp "$dir"/tintmill_*.deb .
ls tintmill_*.deb
