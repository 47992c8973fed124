#!/usr/bin/env bash
# Sets up, builds and runs every test; then fuzzes each reader briefly when clang is there.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build
ctest --test-dir build --output-on-failure --parallel "$(nproc)"
scripts/fuzz.sh
