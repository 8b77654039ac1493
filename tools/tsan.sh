#!/usr/bin/env bash
# Builds the test programs, the headless driver and the demo's end-to-end tests with ThreadSanitizer in
# build/tsan (apart from the AddressSanitizer build in build/test) and runs them; a reported data race or
# lock-order inversion fails the run.
#
#   tools/tsan.sh                 build and run every test program (the fuzz smoke tests aside)
#   tools/tsan.sh savegame demo   build and run only these (test program names without "test_")
#
# All of them, because nearly every program starts threads, most of them through the engine rather than in
# the test: background loads and saves, the dispatch queue, the frame loop, the logger, the audio mixer, the
# driver's loader thread, Mesa's drawing threads under Xvfb. A program that starts none costs a few seconds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Paths below the checkout are hashed relative to it, so a fresh clone in another folder reuses the cache.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
build="$root/build/tsan"
programs=("$@")
jobs=${TOVRA_JOBS:-4}

export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
flags="-fsanitize=thread -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOVRA_TESTS=ON -DTOVRA_SANITIZE=OFF \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=thread" >/dev/null

if [ ${#programs[@]} -eq 0 ]; then
  mapfile -t programs < <(ninja -C "$build" -t targets all | sed -n 's/^test_\([a-z0-9_]*\): .*/\1/p' | sort -u)
fi
targets=(tovra-run tovra_demo_content)
regex=""
for program in "${programs[@]}"; do
  targets+=("test_$program")
  regex+="${regex:+|}$program"
done
cmake --build "$build" -j "$jobs" --target "${targets[@]}"

# halt_on_error: the first race fails its program. Children forked by the kill and crash tests run only
# single-threaded code or exit at once, which is what TSan allows after a fork.
# tools/tsan-suppressions.txt lists races inside outside libraries that TSan cannot see into.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:report_signal_unsafe=1:die_after_fork=0:suppressions=$root/tools/tsan-suppressions.txt${TSAN_OPTIONS:+:$TSAN_OPTIONS}"
cd "$build"
# A program run in shards (the demo's: demo_part1 and on) is its shards' tests.
ctest --output-on-failure -j "$jobs" -R "^($regex)(_part[0-9]+)?\$"
