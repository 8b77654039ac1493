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
# included), the rate after the corpus was read (the inputs libFuzzer made) and the inputs a second of the
# processor time the run took (user and system, from the kernel's account of the finished process), with the
# share of one processor it had and the load; a target whose whole-run rate by the clock is below 500 is
# marked, and where its processor rate is not, the mark says the shortfall is the machine's load: on a shared
# machine the clock measures the other processes as much as the target. A target runs in a folder in memory,
# which holds the engine root's content and settings and the player's files the target writes (profiles,
# saves), without the disk flush; the folder is removed after the run. libFuzzer's entropic scheduling is
# off (-entropic=0): with the whole engine instrumented, its bookkeeping of how often each feature was seen
# took most of every run's time; an "-entropic=1" given here turns it on again. Nor does a run look for
# other processes' finds in its corpus folder (-reload=0): one process fuzzes a target here, and the look,
# every second, read the folder's listing and took several percent of a run.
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

# The standard library's code compiled into our units goes uninstrumented (see tools/fuzz-coverage-ignore.txt).
# Neither ninja nor ccache knows that the objects depend on the list, so the build takes a copy of its entries
# named after their checksum: an edited entry changes the compile commands and ninja rebuilds, an edited
# comment changes nothing. ccache hashes the copy's contents instead of its path, so that clones in other
# folders still share the cache.
mkdir -p "$build"
ignore_entries=$(grep -v -e '^#' -e '^[[:space:]]*$' "$root/tools/fuzz-coverage-ignore.txt")
ignore_copy="$build/coverage-ignore-$(cksum <<<"$ignore_entries" | cut -d ' ' -f 1).txt"
[[ -f "$ignore_copy" ]] || printf '%s\n' "$ignore_entries" >"$ignore_copy"
export CCACHE_IGNOREOPTIONS="${CCACHE_IGNOREOPTIONS:+$CCACHE_IGNOREOPTIONS }-fsanitize-coverage-ignorelist=*"
export CCACHE_EXTRAFILES="$ignore_copy${CCACHE_EXTRAFILES:+:$CCACHE_EXTRAFILES}"
# Optimised as a release is (-O2): the undefined-behaviour checks are written by the compiler's front end,
# before any optimisation, and the address checks guard every access the optimised code still makes; the
# console script target ran 15 % more inputs a processor second than at -O1.
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOVRA_SANITIZE=ON \
  -DTOVRA_FUZZ=ON -DTOVRA_TESTS=OFF -DCMAKE_CXX_FLAGS_DEBUG="-O2 -g" \
  -DCMAKE_CXX_FLAGS="-fsanitize-coverage-ignorelist=$ignore_copy" >/dev/null
# The system movie module is loaded at run time, so no target links it and a build of the targets alone
# would leave it out: the movie target then ran on the few edges of its loader instead of the decoders'.
cmake --build "$build" -j "${TOVRA_JOBS:-4}" --target "${names[@]/#/fuzz_}" tovra_system_movie

# Freed blocks wait in a quarantine of 64 MiB (the sanitizer's default is 256) before they are handed out
# again: a use after free is still caught within its input and some tens of inputs after, and the heavy
# targets no longer spend the first 256 MiB of a run's frees on fresh pages (the console script target ran
# 5 to 7 % more inputs a processor second).
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1:quarantine_size_mb=64:${ASAN_OPTIONS:-}"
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

# A kept corpus only grows: every input that reached something new stays, though later ones reach all it
# did, and each run reads them all first: the corpus files are the heavy inputs, and their share of a run
# grows with the corpus (widget fields kept 5,191 files, of which 3,099 reach all they reach). Once it holds more than a thousand files and half as many again as after
# its last distillation, libFuzzer's merge keeps the fewest of them that reach every feature the whole
# corpus reaches, before the run; it is reported on its own line with its time, which the run's rate leaves
# out, and a failed merge leaves the corpus as it was.
distil() {
  local name=$1 corpus=$2 work=$3 log=$4
  local mark="$build/corpus/.$name.distilled" files kept
  files=$(find "$corpus" -maxdepth 1 -type f | wc -l)
  kept=$(cat "$mark" 2>/dev/null || echo 0)
  (( files > 1000 && 2 * files > 3 * kept )) || return 0
  local distilled="$corpus.distilled" began ended
  rm -rf "$distilled"
  mkdir -p "$distilled"
  began=$(date +%s.%N)
  if (cd "$work/run" && TOVRA_FUZZ_USERDATA="$work/userdata" TOVRA_FUZZ_SEED_DIR="$distilled" \
      "$build/fuzz_$name" -merge=1 -rss_limit_mb=4096 -entropic=0 "$distilled" "$corpus" >"$log.merge" 2>&1); then
    ended=$(date +%s.%N)
    rm -rf "$corpus"
    mv "$distilled" "$corpus"
    kept=$(find "$corpus" -maxdepth 1 -type f | wc -l)
    echo "$kept" >"$mark"
    printf '%-28s corpus distilled from %d files to %d in %.0f s\n' "$name" "$files" "$kept" \
      "$(awk -v a="$began" -v b="$ended" 'BEGIN { print b - a }')"
  else
    rm -rf "$distilled"
    printf '%-28s corpus left as it was: the merge failed, see %s\n' "$name" "$log.merge"
  fi
  # The run starts in a working folder as fresh as the merge found it.
  rm -rf "$work"
  mkdir -p "$work/run"
}

mkdir -p "$build/logs"
failed=()
slow=()
loaded=()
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
  distil "$name" "$corpus" "$work" "$log"
  # The subshell's only child is the target, so the children's times it reports after the target has been
  # waited for are the target's own processor time, all its threads, exactly as the kernel counted it.
  started=$(date +%s.%N)
  (cd "$work/run" && { TOVRA_FUZZ_USERDATA="$work/userdata" TOVRA_FUZZ_SEED_DIR="$corpus" \
    "$build/fuzz_$name" -max_total_time="$seconds" -rss_limit_mb=4096 -entropic=0 -reload=0 \
    -artifact_prefix="$crashes/" "$@" "$corpus" "${seed_dirs[@]}" >"$log" 2>&1 && echo 0 >"$work/status" ||
    echo $? >"$work/status"; times >"$work/times"; })
  ended=$(date +%s.%N)
  status=$(cat "$work/status")
  cpu=$(awk 'function s(t) { sub(/s$/, "", t); split(t, p, "m"); return p[1] * 60 + p[2] }
             NR == 2 { printf "%.3f", s($1) + s($2) }' "$work/times")
  rm -rf "$work"
  # The machine's load over the last minute of the run, beside the figures it bears on.
  load=$(cut -d ' ' -f 1 /proc/loadavg)
  rate=$(sed -n 's/.*DONE .*exec\/s: \([0-9]*\).*/\1/p' "$log" | tail -n 1)
  runs=$(sed -n 's/^#\([0-9]*\).*DONE .*/\1/p' "$log" | tail -n 1)
  # Inputs a processor second, and the share of a processor: that time over the clock's, both over the
  # process's whole life.
  processor=
  processor_rate=0
  if [[ -n "$runs" && -n "$rate" ]] && awk -v c="$cpu" 'BEGIN { exit !(c > 0) }'; then
    processor_rate=$(awk -v n="$runs" -v c="$cpu" 'BEGIN { printf "%d", n / c }')
    wall=$(awk -v a="$started" -v b="$ended" 'BEGIN { print b - a }')
    processor=$(awk -v n="$runs" -v c="$cpu" -v w="$wall" \
      'BEGIN { printf "; %d a processor second (%d%% of a processor)", n / c, (w > 0 ? 100 * c / w : 0) }')
    processor+=", load $load"
  fi
  # The rate once the corpus has been read (libFuzzer's INITED line): the inputs it made itself. An INITED
  # rate of 0 is a corpus read within the first second (libFuzzer divides by whole seconds).
  mutated=$(awk '/INITED/ { n = substr($1, 2); r = $0; sub(/.*exec\/s: /, "", r); r += 0 }
                 /DONE/ { m = substr($1, 2); d = $0; sub(/.*exec\/s: /, "", d); d += 0 }
                 END { t = (r > 0 ? n / r : 0)
                       if (d > 0 && m / d > t + 0.5) printf "%d", (m - n) / (m / d - t) }' "$log")
  [[ -n "$mutated" ]] && mutated=", $mutated once the corpus was read"
  if (( status != 0 )) || [[ -z "$rate" ]]; then
    line=$(printf '%-28s failed (exit %d): see %s' "$name" "$status" "$log")
    failed+=("$name")
  elif (( rate < minimum && processor_rate >= minimum )); then
    line=$(printf '%-28s %6d inputs a second%s%s (below %d by the clock, not by processor time: %s)' \
      "$name" "$rate" "$mutated" "$processor" "$minimum" "the machine's load")
    slow+=("$name")
    loaded+=("$name")
  elif (( rate < minimum )); then
    line=$(printf '%-28s %6d inputs a second%s%s (below %d)' "$name" "$rate" "$mutated" "$processor" "$minimum")
    slow+=("$name")
  else
    line=$(printf '%-28s %6d inputs a second%s%s' "$name" "$rate" "$mutated" "$processor")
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
if (( ${#slow[@]} > 0 )); then
  echo "below $minimum inputs a second: ${slow[*]}"
  if (( ${#loaded[@]} > 0 )); then
    echo "of which above $minimum a processor second (the machine's load): ${loaded[*]}"
  fi
fi
