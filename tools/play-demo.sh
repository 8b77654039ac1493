#!/usr/bin/env bash
# Builds the game and starts the demo: in a window when there is a display; otherwise the headless driver
# plays it under Xvfb for a fixed number of frames, logging to standard output.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVRA_TESTS=OFF
cmake --build "$build" -j "$(nproc)" --target tovra tovra-run
cd "$build/host"
if [[ -n "${DISPLAY:-}" ]]; then
  exec ./tovra
fi
echo "No display: playing the demo headless under Xvfb for 600 frames."
exec xvfb-run -a -s "-screen 0 1280x800x24" "$build/tools/tovra-run" --root "$build/host/Game" \
  --set STARTUP_PROJECT=demo.niloproject --frames 600
