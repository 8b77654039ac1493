#!/usr/bin/env bash
# Measures the test command (tools/run-tests.sh: sanitizer build of the engine and every test program, then
# the whole suite) on a fresh clone pinned to two cores, cold and warm:
#   cold        an empty build folder with ccache off;
#   warm .cpp   after a one-line change in one engine .cpp file, with a fresh ccache folder;
#   warm header after a one-line change in the project header most translation units include.
# For each run it prints the compile, link and test minutes (wall clock), the ten slowest translation units
# and the ten slowest test programs.
#
#   tools/build-times.sh [--ref REF] [--cores LIST] [--cpp FILE] [--header FILE] [--compiler clang|gcc]
#                        [--no-warm] [--keep DIR]
#
# REF (default HEAD) is cloned from this checkout; LIST (default 0,1) goes to taskset -c. The compiler is the
# ref's test command's (tools/test-compiler.sh; clang when installed from 2026-12-19, g++ before) unless
# --compiler names one. The clone is removed afterwards unless --keep names the folder to clone into. Other
# loads on the same cores distort the figures: run it on a quiet machine, or repeat it and write the load
# beside the result.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

ref=HEAD
cores=0,1
cpp_file=core/Source/Objects/CBaseScene2D.cpp
header_file=
warm=1
keep=
while (($#)); do
  case "$1" in
    --ref) ref=$2; shift 2 ;;
    --cores) cores=$2; shift 2 ;;
    --cpp) cpp_file=$2; shift 2 ;;
    --header) header_file=$2; shift 2 ;;
    --compiler) export TOVRA_TEST_COMPILER=$2; shift 2 ;;
    --no-warm) warm=0; shift ;;
    --keep) keep=$2; shift 2 ;;
    -h|--help) sed -n '2,17p' "$0"; exit 0 ;;
    *) echo "build-times.sh: unknown option $1" >&2; exit 2 ;;
  esac
done

"$root/tools/setup.sh"
command -v taskset >/dev/null || { echo "build-times.sh: taskset (util-linux) is missing" >&2; exit 2; }

if [[ -n "$keep" ]]; then
  clone=$keep
  rm -rf "$clone"
else
  clone=$(mktemp -d /tmp/tovra-build-times.XXXXXX)
  trap 'rm -rf "$clone"' EXIT
fi
git clone --quiet --no-hardlinks "$root" "$clone"
git -C "$clone" checkout --quiet --detach "$(git -C "$root" rev-parse "$ref")"
build="$clone/build/test"
mkdir -p "$build"
pin=(taskset -c "$cores")
jobs=$("${pin[@]}" nproc)

export CCACHE_BASEDIR="$clone" CCACHE_NOHASHDIR=true
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

minutes() { awk -v s="$1" 'BEGIN { printf "%.1f", s / 60 }'; }
# Runs a command under /usr/bin/time, adding its user and system CPU seconds (all its children's) to the
# file named first: CPU time says what the step costs even when other loads share the cores.
cpu_timed() {
  local file=$1
  shift
  /usr/bin/time -f '%U %S' -o "$file.one" "$@"
  local status=$?
  awk '{ print $1 + $2 }' "$file.one" >>"$file"
  return $status
}
cpu_minutes() { awk '{ s += $1 } END { printf "%.1f", s / 60 }' "$1"; }
now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", b - a }'; }

echo "tovra build times: $(git -C "$clone" log -1 --format='%h %s' | cut -c1-90)"
echo "cores: $cores ($jobs jobs); machine: $(nproc) cores, load before start: $(cut -d' ' -f1-3 /proc/loadavg)"
# The compiler the ref's own test command takes (its tools/test-compiler.sh; refs older than that script used
# the default one), or the one --compiler names (TOVRA_TEST_COMPILER).
compiler_script="$clone/tools/test-compiler.sh"
[[ -n "${TOVRA_TEST_COMPILER:-}" ]] && compiler_script="$root/tools/test-compiler.sh"
compiler=()
if [[ -x "$compiler_script" ]]; then
  options=$("$compiler_script")
  [[ -z "$options" ]] || mapfile -t compiler <<<"$options"
fi
compiler_program=c++
for option in "${compiler[@]}"; do
  if [[ "$option" == -DCMAKE_CXX_COMPILER=* ]]; then
    compiler_program=${option#*=}
  fi
done
echo "compiler: $("$compiler_program" --version | head -1)"

# One run of the test command. The build goes in two steps so that compiling and linking are timed apart:
# first every object file (and precompiled header), then the rest (links, packed content).
run_test_command() {
  local label=$1 t0 t1 t2 t3 t4
  echo
  echo "== $label (load at start: $(cut -d' ' -f1-3 /proc/loadavg))"
  t0=$(now)
  "${pin[@]}" cmake -S "$clone" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOVRA_SANITIZE=ON \
    -DTOVRA_TESTS=ON -DTOVRA_INCLUDE_CHECK_IN_ALL=OFF -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" "${compiler[@]}" >"$build/times-$label.configure.log" 2>&1 ||
    { cat "$build/times-$label.configure.log"; exit 1; }
  t1=$(now)
  local objects
  # The object files (and precompiled headers) the build of everything makes: the outputs of its compile
  # commands (the list of every target would name those of targets left out of it too).
  mapfile -t objects < <(ninja -C "$build" -t commands all |
    sed -nE 's/.* -o ([^ ]+\.(o|gch|pch)) .*/\1/p' | sort -u)
  local log_start
  log_start=0; [[ -f "$build/.ninja_log" ]] && log_start=$(wc -l <"$build/.ninja_log")
  rm -f "$build/times-$label".*.cpu
  cpu_timed "$build/times-$label.compile.cpu" "${pin[@]}" ninja -C "$build" -j "$jobs" "${objects[@]}" \
    >"$build/times-$label.compile.log" 2>&1 ||
    { tail -50 "$build/times-$label.compile.log"; exit 1; }
  t2=$(now)
  cpu_timed "$build/times-$label.link.cpu" "${pin[@]}" ninja -C "$build" -j "$jobs" \
    >"$build/times-$label.link.log" 2>&1 ||
    { tail -50 "$build/times-$label.link.log"; exit 1; }
  t3=$(now)
  local test_status=0
  (cd "$build" && cpu_timed "$build/times-$label.test.cpu" "${pin[@]}" ctest -j "$jobs" --output-on-failure \
    >"$build/times-$label.test.log" 2>&1) || test_status=$?
  t4=$(now)

  total_minutes=$(minutes "$(elapsed "$t0" "$t4")")
  build_minutes=$(minutes "$(elapsed "$t1" "$t3")")
  suite_minutes=$(minutes "$(elapsed "$t3" "$t4")")
  # Processor minutes over the cores: the wall time the run would take with nothing else on its cores.
  busy_minutes=$(cat "$build/times-$label".{compile,link,test}.cpu |
    awk -v j="$jobs" '{ s += $1 } END { printf "%.1f", s / 60 / j }')
  printf '%-12s %8s %8s %8s %8s\n' "" configure compile link test
  printf '%-12s %8s %8s %8s %8s   total %s min\n' "minutes" "$(minutes "$(elapsed "$t0" "$t1")")" \
    "$(minutes "$(elapsed "$t1" "$t2")")" "$(minutes "$(elapsed "$t2" "$t3")")" \
    "$(minutes "$(elapsed "$t3" "$t4")")" "$(minutes "$(elapsed "$t0" "$t4")")"
  printf '%-12s %8s %8s %8s %8s   (CPU minutes of all processes; / %s cores = wall time without other loads)\n' \
    "CPU minutes" "" "$(cpu_minutes "$build/times-$label.compile.cpu")" "$(cpu_minutes "$build/times-$label.link.cpu")" \
    "$(cpu_minutes "$build/times-$label.test.cpu")" "$jobs"
  local rebuilt
  rebuilt=$(tail -n +"$((log_start + 1))" "$build/.ninja_log" | grep -v '^#' | awk '$4 ~ /\.o$/' | wc -l)
  echo "object files compiled: $rebuilt; tests: $(grep -Eo '[0-9]+% tests passed.*' "$build/times-$label.test.log" || echo '?')"
  echo "ten slowest translation units (seconds):"
  tail -n +"$((log_start + 1))" "$build/.ninja_log" | grep -v '^#' |
    awk '$4 ~ /\.(o|gch|pch)$/ { printf "  %7.1f  %s\n", ($2 - $1) / 1000, $4 }' | sort -rn | awk 'NR <= 10' |
    sed -E 's|([^ ]*/)?CMakeFiles/([^ /]*)\.dir/|\2: |'
  echo "ten slowest links (seconds):"
  tail -n +"$((log_start + 1))" "$build/.ninja_log" | grep -v '^#' |
    awk '$4 !~ /\.(o|gch|pch|a)$/ && $4 !~ /^(build\.ninja|CMakeFiles)/ { printf "  %7.1f  %s\n", ($2 - $1) / 1000, $4 }' |
    sort -rn | awk 'NR <= 10'
  echo "ten slowest test programs (seconds):"
  grep -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+:' "$build/times-$label.test.log" |
    sed -E 's/.*Test +#[0-9]+: ([^ ]+) .* ([0-9.]+) sec.*/\2 \1/' | sort -rn | awk 'NR <= 10' |
    awk '{ printf "  %7.1f  %s\n", $1, $2 }'
  if ((test_status != 0)); then
    echo "TESTS FAILED:"
    grep -E 'Failed|Timeout|\*\*\*' "$build/times-$label.test.log" | tail -20
  fi
}

# Cold: nothing cached.
CCACHE_DISABLE=1 run_test_command cold
# The figure README.md ("Build and test time") states, against the budget a new user's first run has.
budget=20
echo
echo "the test command, cold, on $jobs cores: $total_minutes min (building $build_minutes, the suite $suite_minutes;" \
  "processor minutes / $jobs: $busy_minutes) (budget $budget min: $(awk -v t="$total_minutes" \
  -v b="$budget" 'BEGIN { print (t <= b) ? "within" : "OVER" }'))"

((warm)) || exit 0
export CCACHE_DIR="$clone/.ccache-warm"
mkdir -p "$CCACHE_DIR"

# A one-line change that alters the preprocessed text, so neither make nor ccache can skip it.
probe_line='extern int tovraBuildTimesProbe;'
echo "$probe_line" >>"$clone/$cpp_file"
run_test_command "warm-cpp"
echo "   (changed: $cpp_file)"

if [[ -z "$header_file" ]]; then
  # The project header that the most object files depend on (from the depfiles ninja recorded).
  header_file=$(ninja -C "$build" -t deps | grep -E "^    $clone/(core|platform|Include|newrenderer)/.*\.h$" |
    sed "s|^    $clone/||" | sort | uniq -c | sort -rn | head -1 | awk '{ print $2 }')
fi
echo "$probe_line" >>"$clone/$header_file"
run_test_command "warm-header"
echo "   (changed: $header_file, included by $(ninja -C "$build" -t deps | grep -c "^    $clone/$header_file$") object files)"
