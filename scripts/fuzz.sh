#!/usr/bin/env bash
# Fuzzing the readers of outside files with libFuzzer (clang++, in build-fuzz/).
#   scripts/fuzz.sh                  build every target and run each for a few seconds (CI)
#   scripts/fuzz.sh TARGET SECONDS   build and run one target for longer
#   scripts/fuzz.sh --list           name the targets
# Crashes, leaks, hangs and out-of-memory inputs are kept in build-fuzz/artifacts/; the
# inputs a long run finds are kept in build-fuzz/corpus/TARGET.
set -euo pipefail
self=$(realpath "$0")
cd "$(dirname "$self")/.."
dir=build-fuzz
smoke_seconds=${TINTMILL_FUZZ_SECONDS:-5}

have_libfuzzer() {
  command -v clang++ >/dev/null || return 1
  local probe
  probe=$(mktemp -d)
  echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' \
    >"$probe/p.cpp"
  clang++ -fsanitize=fuzzer "$probe/p.cpp" -o "$probe/p" >/dev/null 2>&1
  local rc=$?
  rm -rf "$probe"
  return $rc
}

targets() { sed -n 's/^ *tintmill_fuzzer(\(fuzz_[a-z_]*\).*/\1/p' fuzz/CMakeLists.txt; }

build() {
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
    -DTINTMILL_SANITIZE=ON -DTINTMILL_FUZZ=ON -DTINTMILL_TESTS=OFF -DTINTMILL_BENCH=OFF >/dev/null
  cmake --build "$dir" --target fuzzers --parallel
}

# run TARGET SECONDS WORKDIR: one bounded run, seeds from fuzz/corpus/TARGET.
run() {
  local target=$1 seconds=$2 work=$3
  local flags=()
  [ -f "fuzz/$target.flags" ] && read -r -a flags <"fuzz/$target.flags"
  mkdir -p "$work" "$dir/artifacts"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$dir/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 \
    -malloc_limit_mb=512 -print_final_stats=1 -artifact_prefix="$dir/artifacts/$target-" \
    "${flags[@]}" "$work" "fuzz/corpus/$target"
}

case "${1:-}" in
  --list)
    targets
    ;;
  --smoke-one)
    target=$2
    work=$(mktemp -d)
    if run "$target" "$smoke_seconds" "$work/corpus" >"$work/log" 2>&1; then
      runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")
      echo "fuzz: $target: ${runs:-?} runs in ${smoke_seconds}s, no fault"
      rm -rf "$work"
    else
      echo "fuzz: $target: FAILED (log below; the input is in $dir/artifacts/)"
      tail -n 80 "$work/log"
      rm -rf "$work"
      exit 1
    fi
    ;;
  "")
    if ! have_libfuzzer; then
      echo "fuzz: skipped: clang++ with libFuzzer is not installed (apt-get install clang libfuzzer-14-dev)"
      exit 0
    fi
    build
    # One run a core, each for the same seconds. Each run's log is shown only when it fails.
    targets | xargs -P "$(nproc)" -I{} "$self" --smoke-one {}
    ;;
  *)
    target=$1
    seconds=${2:?give the run time in seconds}
    targets | grep -qx "$target" || { echo "fuzz: no target $target (see --list)" >&2; exit 2; }
    have_libfuzzer || { echo "fuzz: clang++ with libFuzzer is not installed" >&2; exit 1; }
    build
    run "$target" "$seconds" "$dir/corpus/$target"
    ;;
esac
