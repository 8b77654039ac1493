#!/usr/bin/env bash
# Builds the game and starts the demo: in a window when there is a display. Otherwise the headless driver
# plays the demo's playthrough (tests/data/demo/playthrough.input, the clicks a person makes from the main
# menu's Play to the end) under Xvfb on the hardware renderer, as a new game on a 1280 x 800 screen,
# logging to build/release/play-demo.log, and saves a screenshot at each "# screenshot NAME" step of the
# script in build/release/screenshots, whose paths it prints at the end (only those frames fill the window).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVRA_TESTS=OFF
cmake --build "$build" -j "${TOVRA_JOBS:-$(nproc)}" --target tovra tovra-run
cd "$build/host"
if [[ -n "${DISPLAY:-}" ]]; then
  exec ./tovra
fi

script="$root/tests/data/demo/playthrough.input"
shots="$build/screenshots"
log="$build/play-demo.log"
profile="$build/play-demo-player"
rm -rf "$shots" "$profile"
mkdir -p "$shots"
# The script starts at the main menu's Play, as the tests' runs do: with the player "Player" already made
# (tests/data/demo_player), since the first start of a new installation asks a name before anything else.
# The demo is a collector's edition: the game reads its players from the edition's own folder.
mkdir -p "$profile/Tovra/Tovra Demo/CE/profile"
cp "$root/tests/data/demo_player/Profile_01.prf" "$profile/Tovra/Tovra Demo/CE/profile/"
# The script's frames: "@N" names a frame, "@+N" counts from the step before; a "# screenshot NAME" line
# names the frame it stands at, and "# screenshot NAME @-N" (or "@+N") the frame N before (or after) that.
# Prints "NAME FRAME" for each, then "end LAST" for the last step's frame.
marks=$(awk '
  {
    line = $0
    sub(/^[ \t]+/, "", line)
    if (line ~ /^@/) {
      number = line
      sub(/^@\+?/, "", number)
      sub(/[ \t].*$/, "", number)
      frame = (line ~ /^@\+/) ? frame + number : number + 0
      if (line ~ /[ \t]/) { sub(/^[^ \t]*[ \t]+/, "", line) } else { line = "" }
    }
    if (line ~ /^# screenshot /) {
      name = line
      sub(/^# screenshot /, "", name)
      shot = frame
      if (name ~ /[ \t]+@[-+]?[0-9]+/) {
        offset = name
        sub(/^[^@]*@/, "", offset)
        shot = frame + offset
      }
      sub(/[ \t].*$/, "", name)
      print name, shot
    }
    else if (line != "" && line !~ /^#/) { last = frame }
  }
  BEGIN { frame = 1 }
  END { print "end", last }' "$script")
arguments=()
names=()
while read -r name frame; do
  if [[ "$name" == end ]]; then
    last=$frame
  else
    arguments+=(--screenshot "$shots/$name.png@$frame")
    names+=("$name")
  fi
done <<< "$marks"

echo "No display: the headless driver plays the demo's playthrough under Xvfb on a 1280 x 800 screen, on the"
echo "hardware renderer (Mesa's software rasteriser), a new game of the player \"Player\"; its log goes to $log."
# A machine without a display seldom has a sound device: SDL's silent driver keeps the mixer running as it
# would with one, instead of the audio system failing to start and logging that as an error.
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
status=0
XDG_DATA_HOME="$profile" LIBGL_ALWAYS_SOFTWARE=1 SDL_VIDEODRIVER=x11 xvfb-run -a -s "-screen 0 1280x800x24" \
  "$build/tools/tovra-run" --root "$build/host/Game" --set STARTUP_PROJECT=demo.niloproject --set KEEP_ASPECT=1 \
  --frames $((last + 60)) --renderer hardware --draw screenshots --input "$script" "${arguments[@]}" > "$log" 2>&1 || status=$?
grep -E "Entering map demo\.|Run ended" "$log" || true
if [[ $status -ne 0 ]]; then
  echo "The run failed (exit $status); see $log."
  exit "$status"
fi
echo "Screenshots:"
for name in "${names[@]}"; do
  echo "  $shots/$name.png"
done
