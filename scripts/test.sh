#!/usr/bin/env bash
# Sets up, builds and runs every test; then fuzzes each reader briefly when clang is there.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# CI (CI=true) treats every compiler warning as an error and builds the release
# configuration, as the package does: the code that ships is the code tested, and GCC gives
# some warnings only at its optimisation (-O3). No debug information: the sanitized run
# names lines.
flags=()
if [ "${CI:-}" = true ]; then flags+=(-DTINTMILL_WERROR=ON -DCMAKE_BUILD_TYPE=Release); fi
scripts/build.sh build "${flags[@]}"
ctest --test-dir build --output-on-failure --parallel "$(nproc)"
scripts/fuzz.sh
