#!/bin/sh
# Rebuilds the demo's movie, content/demo/Game/demo_movie.webm, with the ffmpeg command-line tool (only needed
# to change it; the build packs the committed file): 64x48 VP8 at 8 frames a second, four orange frames
# (#FF8000) then four sky-blue ones (#0080FF), so a picture of it tells its first half from its second.
set -e
cd "$(dirname "$0")/../content/demo/Game"
ffmpeg -loglevel error -y -filter_complex \
    "color=c=0xFF8000:s=64x48:r=8:d=0.5,format=yuv420p[a];color=c=0x0080FF:s=64x48:r=8:d=0.5,format=yuv420p[b];[a][b]concat=n=2:v=1:a=0[out]" \
    -map "[out]" -map_metadata -1 -fflags +bitexact -flags:v +bitexact -c:v libvpx -b:v 100k -auto-alt-ref 0 \
    demo_movie.webm
