#!/usr/bin/env bash
# Sets up, builds and runs every test; then fuzzes each reader briefly when clang is there.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# CI (CI=true) treats every compiler warning as an error, and builds the same optimised code
# without debug information (a third of the compile time; the sanitized run names lines).
flags=()
if [ "${CI:-}" = true ]; then flags+=(-DTINTMILL_WERROR=ON "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG"); fi
scripts/build.sh build "${flags[@]}"
ctest --test-dir build --output-on-failure --parallel "$(nproc)"
scripts/fuzz.sh
