#!/usr/bin/env bash
# Runs one fuzz target under libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer.
#   tools/fuzz.sh TARGET [SECONDS] [extra libFuzzer options...]
# TARGET is the name after "fuzz_" (object_stream, xml_reader...), or "list". The build goes to
# build/fuzz-clang; the corpus grows in build/fuzz-clang/corpus/TARGET, starting from the target's own seeds
# and tests/data/fuzz/TARGET; crashes land in build/fuzz-clang/crashes/TARGET. A crash file can be replayed
# in the normal test build with build/<folder>/fuzz_TARGET_smoke FILE.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/fuzz-clang"
target=${1:?usage: tools/fuzz.sh TARGET [SECONDS] [libFuzzer options...]}
seconds=${2:-60}
shift $(( $# >= 2 ? 2 : 1 ))

if [[ "$target" == list ]]; then
  for file in "$root"/tests/fuzz/*Fuzzer.cpp; do
    basename "$file" Fuzzer.cpp | sed -E 's/([a-z0-9])([A-Z])/\1_\2/g' | tr '[:upper:]' '[:lower:]'
  done
  exit 0
fi

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOVRA_SANITIZE=ON \
  -DTOVRA_FUZZ=ON -DTOVRA_TESTS=OFF -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" >/dev/null
cmake --build "$build" --target "fuzz_$target"

corpus="$build/corpus/$target"
crashes="$build/crashes/$target"
mkdir -p "$corpus" "$crashes"
seed_dirs=()
[[ -d "$root/tests/data/fuzz/$target" ]] && seed_dirs+=("$root/tests/data/fuzz/$target")

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
# What CTest gives the smoke runs: targets find the demo's files and the test data from the source tree, as
# the run starts in the crashes folder.
export TOVRA_SOURCE_DIR="$root" TOVRA_TEST_DATA="$root/tests/data" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# The target's seeds are written by the target itself, so they always follow today's writers.
cd "$crashes"
TOVRA_FUZZ_SEED_DIR="$corpus" exec "$build/fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=4096 \
  -max_len=1048576 -artifact_prefix="$crashes/" "$@" "$corpus" "${seed_dirs[@]}"
