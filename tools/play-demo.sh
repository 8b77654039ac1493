#!/usr/bin/env bash
# Builds the game and starts the demo: in a window when there is a display; otherwise the headless driver
# plays it under Xvfb for a fixed number of frames on the hardware renderer, logging to standard output and
# saving screenshots of three frames in build/release/screenshots.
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
shots="$build/screenshots"
mkdir -p "$shots"
echo "No display: playing the demo headless under Xvfb for 600 frames on the hardware renderer (Mesa's"
echo "software rasteriser); screenshots of frames 60, 300 and 600 go to $shots."
# A machine without a display seldom has a sound device: SDL's silent driver keeps the mixer running as it
# would with one, instead of the audio system failing to start and logging that as an error.
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
LIBGL_ALWAYS_SOFTWARE=1 SDL_VIDEODRIVER=x11 exec xvfb-run -a -s "-screen 0 1280x800x24" \
  "$build/tools/tovra-run" --root "$build/host/Game" --set STARTUP_PROJECT=demo.niloproject --frames 600 \
  --renderer hardware --screenshot "$shots/frame-060.png@60" --screenshot "$shots/frame-300.png@300" \
  --screenshot "$shots/frame-600.png"
