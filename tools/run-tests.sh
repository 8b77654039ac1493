#!/usr/bin/env bash
# Builds the engine and its tests with AddressSanitizer and UndefinedBehaviorSanitizer and runs them all.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
build="$root/build/test"
# Paths below the checkout are hashed relative to it, so a fresh clone in another folder reuses the cache.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
# TOVRA_JOBS caps the parallel jobs where several builds share one machine.
jobs=${TOVRA_JOBS:-$(nproc)}
# A new build folder takes the test compiler (tools/test-compiler.sh: clang, or g++ with
# TOVRA_TEST_COMPILER=gcc); one configured before keeps the compiler it has.
compiler=()
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  options=$("$root/tools/test-compiler.sh")
  [[ -z "$options" ]] || mapfile -t compiler <<<"$options"
fi
# The include check (every engine source compiled alone) is no test's: it is built by its own target,
# tovra_include_check, which CI builds after the suite (.ci/run).
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOVRA_SANITIZE=ON -DTOVRA_TESTS=ON \
  -DTOVRA_INCLUDE_CHECK_IN_ALL=OFF -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" "${compiler[@]}"
cmake --build "$build" -j "$jobs"
# The leak check's scan of each thread's dynamically allocated thread-local blocks reads glibc's own records
# of them through this compiler's runtime, which misreads them now and then while a thread lives on at exit
# (the console's): "Tracer caught signal 11" after every test passed, in about one run of four of a program
# under load. Without following __tls_get_addr the check still scans each thread's static thread-local area,
# where the engine's own libraries keep theirs.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Leaks inside outside libraries (the message bus client, Mesa's drivers) are named there; ours still fail.
export LSAN_OPTIONS="suppressions=$root/tools/lsan-suppressions.txt"
# Where Xvfb can be started every test can run, so a skipped one fails its program (tests/support/TestMain.cpp).
if command -v Xvfb >/dev/null && command -v xvfb-run >/dev/null; then
  export TOVRA_NO_SKIPS=1
fi
cd "$build"
ctest --output-on-failure -j "$jobs"
