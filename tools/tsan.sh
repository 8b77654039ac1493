#!/usr/bin/env bash
# Builds the threaded test programs, the headless driver and the demo's end-to-end test with ThreadSanitizer
# in build/tsan (apart from the AddressSanitizer build in build/test) and runs them; a reported data race
# fails the run.
#
#   tools/tsan.sh                 build and run every program below
#   tools/tsan.sh savegame demo   build and run only these (test program names without "test_")
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/tsan"
# The programs whose tests start threads: background loads and saves, the dispatch queue, the frame loop,
# the logger and the driver's loader thread.
programs=(async platform savegame host root filesystem facade devtools rtti text demo)
if [ $# -gt 0 ]; then
  programs=("$@")
fi
jobs=${TOVRA_JOBS:-4}

export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
flags="-fsanitize=thread -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOVRA_TESTS=ON -DTOVRA_SANITIZE=OFF \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=thread" >/dev/null

targets=(tovra-run tovra_demo_content)
regex=""
for program in "${programs[@]}"; do
  targets+=("test_$program")
  regex+="${regex:+|}$program"
done
cmake --build "$build" -j "$jobs" --target "${targets[@]}"

# halt_on_error: the first race fails its program. Children forked by the kill and crash tests run only
# single-threaded code or exit at once, which is what TSan allows after a fork.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:report_signal_unsafe=0:die_after_fork=0${TSAN_OPTIONS:+:$TSAN_OPTIONS}"
cd "$build"
ctest --output-on-failure -j "$jobs" -R "^($regex)\$"
