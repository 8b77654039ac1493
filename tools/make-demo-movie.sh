#!/bin/sh
# Encodes the library's clock movie: the frames tools/make-demo-art.py draws (FRAMES/clock_NN.png, 128 x 96)
# at 8 a second as a VP8 WebM movie, the only kind the engine's WebM decoder plays. The build runs it with
# the ffmpeg program and packs the movie with the game; no other metadata goes in, so the bytes depend only
# on the frames and ffmpeg's encoder. FFMPEG names the program when it is not the one on the path.
#   make-demo-movie.sh FRAMES OUTPUT
set -e
frames=$1
output=$2
if [ -z "$frames" ] || [ -z "$output" ]; then
  echo "usage: make-demo-movie.sh FRAMES OUTPUT" >&2
  exit 2
fi
mkdir -p "$(dirname "$output")"
"${FFMPEG:-ffmpeg}" -loglevel error -y -framerate 8 -i "$frames/clock_%02d.png" -vf format=yuv420p -map_metadata -1 \
  -fflags +bitexact -flags:v +bitexact -c:v libvpx -b:v 200k -auto-alt-ref 0 "$output.tmp.webm"
mv "$output.tmp.webm" "$output"
