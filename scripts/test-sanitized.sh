#!/usr/bin/env bash
# Builds the program and every test with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-asan/ (or the folder given as $1) and runs the whole test suite. Any report
# (bad memory access, leak, undefined behaviour) stops its test and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-asan}
# -O1 with line tables: a third less build time than the release flags, readable reports,
# and assertions left on.
scripts/build.sh "$dir" -DTINTMILL_SANITIZE=ON -DTINTMILL_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug \
  "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)"
