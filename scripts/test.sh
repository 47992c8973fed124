#!/usr/bin/env bash
# Sets up, builds and runs every test; then fuzzes each reader briefly when clang is there.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# CI (CI=true) treats every compiler warning as an error and builds the release
# configuration (-O3): GCC gives some warnings only at that optimisation, and the package's
# -O2 build (Debian's flags) is checked by the same code at the other level. No debug
# information: the sanitized run names lines.
flags=()
if [ "${CI:-}" = true ]; then flags+=(-DTINTMILL_WERROR=ON -DCMAKE_BUILD_TYPE=Release); fi
scripts/build.sh build "${flags[@]}"
ctest --test-dir build --output-on-failure --parallel "$(nproc)"
scripts/fuzz.sh
