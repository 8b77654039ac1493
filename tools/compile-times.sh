#!/usr/bin/env bash
# Measures the processor time of every compile and link of the test command's sanitizer build, cold: a build
# folder of its own with ccache off, each compiler and linker run timed (/usr/bin/time, user + system
# seconds) with the file it writes. Prints the sums per part (the engine's unity batches, the test programs'
# and other code, the links), per engine library and the slowest objects. Processor seconds, unlike
# build-times.sh's wall-clock minutes, change little with other loads on the machine.
#
#   tools/compile-times.sh [--build DIR] [--cores LIST] [--jobs N] [--top N] [--summary LOG]
#
# DIR (default build/compile-times) is emptied first; LIST (default all) goes to taskset -c; N jobs (default
# the cores'). --summary prints the sums of a log written before (DIR/compile-times.log) without building.
# Options after -- go to cmake (-DTOVRA_UNITY_BATCH_SIZE=24 to try another batch size).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# As the launcher of every compile and link: runs the command, appends "user system output" to the log.
if [[ "${1:-}" == "--run-timed" ]]; then
  shift
  out=
  previous=
  for argument in "$@"; do
    [[ "$previous" == "-o" ]] && out=$argument
    previous=$argument
  done
  times=$(mktemp)
  status=0
  /usr/bin/time -f '%U %S' -o "$times" "$@" || status=$?
  echo "$(tail -1 "$times") $out" >>"${TOVRA_COMPILE_TIMES_LOG:?}"
  rm -f "$times"
  exit $status
fi

build="$root/build/compile-times"
cores=
jobs=
top=15
summary=
cmake_options=()
while (($#)); do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --cores) cores=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --top) top=$2; shift 2 ;;
    --summary) summary=$2; shift 2 ;;
    --) shift; cmake_options=("$@"); break ;;
    -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
    *) echo "compile-times.sh: unknown option $1" >&2; exit 2 ;;
  esac
done

summarise() {
  awk '
    {
      t = $1 + $2; out = $3
      if (match(out, /tovra_[a-z_]+_objects\.dir\//)) {
        library = substr(out, RSTART, RLENGTH - 5)
        part = (out ~ /cmake_pch/) ? "engine precompiled headers" : "engine unity batches"
        libraries[library] += t
      } else if (out ~ /\.(o|pch|gch)$/) {
        part = (out ~ /(^|\/)tests\//) ? "test programs\047 code" : "other code (fuzz smoke drivers, tools, host)"
      } else {
        part = "links"
      }
      parts[part] += t; count[part]++; total += t
    }
    END {
      for (p in parts) printf "%9.1f s %5d  %s\n", parts[p], count[p], p
      printf "%9.1f s        total\n", total
      print "engine libraries:"
      for (l in libraries) printf "%9.1f s  %s\n", libraries[l], l
    }' "$1"
  echo "slowest:"
  awk '{ printf "%9.1f s  %s\n", $1 + $2, $3 }' "$1" | sort -rn | head -n "$top"
}

if [[ -n "$summary" ]]; then
  summarise "$summary"
  exit 0
fi

pin=()
[[ -n "$cores" ]] && pin=(taskset -c "$cores")
[[ -n "$jobs" ]] || jobs=$("${pin[@]}" nproc)
"$root/tools/setup.sh"
compiler=()
options=$("$root/tools/test-compiler.sh")
[[ -z "$options" ]] || mapfile -t compiler <<<"$options"
rm -rf "$build"
mkdir -p "$build"
log="$build/compile-times.log"
export CCACHE_DISABLE=1 TOVRA_COMPILE_TIMES_LOG="$log"
launcher="$root/tools/compile-times.sh;--run-timed"
# The engine's CMakeLists puts ccache before the compiler when it finds it: the launcher takes its place.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOVRA_SANITIZE=ON -DTOVRA_TESTS=ON \
  -DTOVRA_INCLUDE_CHECK_IN_ALL=OFF -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" "${compiler[@]}" \
  "-DCCACHE_PROGRAM=$launcher" "-DCMAKE_CXX_LINKER_LAUNCHER=$launcher" "${cmake_options[@]}" \
  >"$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }
"${pin[@]}" ninja -C "$build" -j "$jobs" >"$build/build.log" 2>&1 || { tail -50 "$build/build.log"; exit 1; }
echo "compile-times: $(git -C "$root" log -1 --format='%h %s' | cut -c1-90); $jobs jobs${cores:+ on cores $cores}"
summarise "$log"
