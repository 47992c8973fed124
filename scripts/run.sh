#!/usr/bin/env bash
# Sets up, builds and starts Tintmill in the folder holding its data files.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build
cd data
exec ../build/src/app/tintmill --here "$@"
