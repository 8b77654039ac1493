#!/usr/bin/env bash
# Builds the benchmarks in release mode (build/bench) and runs them; extra arguments go to the benchmark
# program (--benchmark_filter=XmlLoad, --benchmark_repetitions=5...). Prints engine/bare ratios at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/bench"

missing=()
dpkg -s libbenchmark-dev >/dev/null 2>&1 || missing+=(libbenchmark-dev)
dpkg -s librapidxml-dev >/dev/null 2>&1 || missing+=(librapidxml-dev)
if ((${#missing[@]})); then
  echo "installing ${missing[*]}"
  apt-get install -y "${missing[@]}"
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOVRA_BENCH=ON -DTOVRA_TESTS=OFF \
  -DTOVRA_SANITIZE=OFF >/dev/null
cmake --build "$build" --target tovra_bench

# The OpenGL benchmarks need an X display: without one, a private Xvfb serves this run (Mesa's software
# rasteriser draws, as in the pixel tests); they are skipped when Xvfb is not installed either.
if [[ -z "${DISPLAY:-}" ]] && command -v Xvfb >/dev/null; then
  for number in $(seq 171 199); do
    [[ -e /tmp/.X$number-lock || -e /tmp/.X11-unix/X$number ]] && continue
    Xvfb ":$number" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
    for _ in $(seq 100); do [[ -e /tmp/.X11-unix/X$number ]] && break; sleep 0.05; done
    export DISPLAY=":$number"
    break
  done
fi
export LIBGL_ALWAYS_SOFTWARE=1
"$build/tovra_bench" --benchmark_out="$build/results.json" --benchmark_out_format=json "$@"

python3 - "$build/results.json" <<'PY'
import json, sys
runs = {b["name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("run_type") == "iteration"}
print("\nengine / bare (real time):")
for name, run in runs.items():
    case, _, side = name.partition("/")
    bare = runs.get(case + "/bare")
    if side == "engine" and bare:
        print(f"  {case:24s} {run['real_time'] / bare['real_time']:8.2f}x")
PY
