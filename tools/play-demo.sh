#!/usr/bin/env bash
# Builds the game and starts the demo: in a window when there is a display, otherwise under Xvfb.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVRA_TESTS=OFF
cmake --build "$build" -j "$(nproc)" --target tovra
cd "$build/host"
if [[ -n "${DISPLAY:-}" ]]; then
  exec ./tovra
else
  echo "No display: running under Xvfb."
  exec xvfb-run -a -s "-screen 0 1280x800x24" ./tovra
fi
