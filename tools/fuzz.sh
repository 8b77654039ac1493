#!/usr/bin/env bash
# Runs fuzz targets under libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer.
#   tools/fuzz.sh TARGET [SECONDS] [extra libFuzzer options...]   one target (default 60 seconds)
#   tools/fuzz.sh all [SECONDS] [extra libFuzzer options...]      every target in turn (default 30 seconds
#                                                                each), then each one's inputs a second
#   tools/fuzz.sh list                                           the targets' names
# TARGET is the name after "fuzz_" (object_stream, xml_reader...). The build goes to build/fuzz-clang; the
# corpus grows in build/fuzz-clang/corpus/TARGET, starting from the target's own seeds and
# tests/data/fuzz/TARGET; crashes land in build/fuzz-clang/crashes/TARGET and libFuzzer's output in
# build/fuzz-clang/logs/TARGET.log. A crash file can be replayed in the normal test build with
# build/<folder>/fuzz_TARGET_smoke FILE.
#
# Every run prints the inputs a second libFuzzer measured over it (runs divided by time, the seeds
# included) and the rate after the corpus was read (the inputs libFuzzer made), and marks a target whose
# whole-run rate is below 500. A target runs in a folder in memory, which holds the engine
# root's content and settings and the player's files the target writes (profiles, saves), without the disk
# flush; the folder is removed after the run. libFuzzer's entropic scheduling is
# off (-entropic=0): with the whole engine instrumented, its bookkeeping of how often each feature was seen
# took most of every run's time; an "-entropic=1" given here turns it on again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Paths below the checkout are hashed relative to it, so a fresh clone in another folder reuses the cache.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
build="$root/build/fuzz-clang"
target=${1:?usage: tools/fuzz.sh TARGET|all|list [SECONDS] [libFuzzer options...]}
shift

targets() {
  for file in "$root"/tests/fuzz/*Fuzzer.cpp; do
    basename "$file" Fuzzer.cpp | sed -E 's/([a-z0-9])([A-Z])/\1_\2/g' | tr '[:upper:]' '[:lower:]'
  done
}

if [[ "$target" == list ]]; then
  targets
  exit 0
fi

if [[ "$target" == all ]]; then
  seconds=${1:-30}
  names=($(targets))
else
  seconds=${1:-60}
  names=("$target")
fi
if (( $# > 0 )); then shift; fi
minimum=500

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOVRA_SANITIZE=ON \
  -DTOVRA_FUZZ=ON -DTOVRA_TESTS=OFF -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" >/dev/null
cmake --build "$build" -j "${TOVRA_JOBS:-4}" --target "${names[@]/#/fuzz_}"

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$root/tools/lsan-suppressions.txt:${LSAN_OPTIONS:-}"
# What CTest gives the smoke runs: targets find the demo's files and the test data from the source tree, as
# the run starts in a folder of its own.
export TOVRA_SOURCE_DIR="$root" TOVRA_TEST_DATA="$root/tests/data" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export TOVRA_SKIP_FSYNC=1
memory=/dev/shm
[[ -d "$memory" && -w "$memory" ]] || memory=${TMPDIR:-/tmp}
userdata=$(mktemp -d "$memory/tovra-fuzz-XXXXXX")
trap 'rm -rf "$userdata"' EXIT

mkdir -p "$build/logs"
failed=()
slow=()
report=()
for name in "${names[@]}"; do
  corpus="$build/corpus/$name"
  crashes="$build/crashes/$name"
  log="$build/logs/$name.log"
  mkdir -p "$corpus" "$crashes"
  seed_dirs=()
  [[ -d "$root/tests/data/fuzz/$name" ]] && seed_dirs+=("$root/tests/data/fuzz/$name")
  # The target's seeds are written by the target itself, so they always follow today's writers.
  # The run's working folder (the engine root's content and settings) and the player's files lie in memory.
  work="$userdata/$name"
  mkdir -p "$work/run"
  status=0
  (cd "$work/run" && TOVRA_FUZZ_USERDATA="$work/userdata" TOVRA_FUZZ_SEED_DIR="$corpus" \
    "$build/fuzz_$name" -max_total_time="$seconds" -rss_limit_mb=4096 -entropic=0 \
    -artifact_prefix="$crashes/" "$@" "$corpus" "${seed_dirs[@]}") >"$log" 2>&1 || status=$?
  rm -rf "$work"
  rate=$(sed -n 's/.*DONE .*exec\/s: \([0-9]*\).*/\1/p' "$log" | tail -n 1)
  # The rate once the corpus has been read (libFuzzer's INITED line): the inputs it made itself.
  mutated=$(awk '/INITED/ { n = substr($1, 2); r = $0; sub(/.*exec\/s: /, "", r); r += 0 }
                 /DONE/ { m = substr($1, 2); d = $0; sub(/.*exec\/s: /, "", d); d += 0 }
                 END { if (r > 0 && d > 0 && m / d > n / r + 0.5) printf "%d", (m - n) / (m / d - n / r) }' "$log")
  [[ -n "$mutated" ]] && mutated=", $mutated once the corpus was read"
  if (( status != 0 )) || [[ -z "$rate" ]]; then
    line=$(printf '%-28s failed (exit %d): see %s' "$name" "$status" "$log")
    failed+=("$name")
  elif (( rate < minimum )); then
    line=$(printf '%-28s %6d inputs a second%s (below %d)' "$name" "$rate" "$mutated" "$minimum")
    slow+=("$name")
  else
    line=$(printf '%-28s %6d inputs a second%s' "$name" "$rate" "$mutated")
  fi
  echo "$line"
  report+=("$line")
done

if (( ${#names[@]} > 1 )); then
  echo
  echo "inputs a second over $seconds seconds each:"
  printf '%s\n' "${report[@]}"
fi
if (( ${#failed[@]} > 0 )); then
  echo "failed: ${failed[*]} (crash inputs in $build/crashes/<target>)" >&2
  exit 1
fi
if (( ${#slow[@]} > 0 )); then echo "below $minimum inputs a second: ${slow[*]}"; fi
