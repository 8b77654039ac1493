#!/bin/sh
# Rebuilds the movie fixtures with the ffmpeg command-line tool (only needed to change them; the tests read the
# committed files). Every movie is 32x32 (the size companions also 16x16), 10 frames a second: three frames of
# its colour, then two black frames, so a test can tell the start from the end.
set -e
cd "$(dirname "$0")"
make_movie() { # colour size output encoder-options...
    colour=$1 size=$2 output=$3
    shift 3
    ffmpeg -loglevel error -y -filter_complex \
        "color=c=$colour:s=$size:r=10:d=0.3,format=yuv420p[a];color=c=black:s=$size:r=10:d=0.2,format=yuv420p[b];[a][b]concat=n=2:v=1:a=0[out]" \
        -map "[out]" -map_metadata -1 -fflags +bitexact -flags:v +bitexact "$@" "$output"
}
vp8="-c:v libvpx -b:v 200k -auto-alt-ref 0"
theora="-c:v libtheora -q:v 8"
make_movie red 32x32 red.webm $vp8
make_movie blue 32x32 blue.ogv $theora
make_movie green 32x32 green.mp4 -c:v libx264 -preset veryfast -crf 10 -pix_fmt yuv420p -movflags +faststart
make_movie gray 32x32 gray32.webm $vp8
make_movie gray 16x16 gray16.webm $vp8
make_movie gray 32x32 gray32.ogv $theora
make_movie gray 16x16 gray16.ogv $theora
# An Ogg file whose first logical stream is Vorbis audio, the Theora video after it.
ffmpeg -loglevel error -y -f lavfi -i "anullsrc=r=8000:cl=mono" \
    -filter_complex "color=c=blue:s=32x32:r=10:d=0.3,format=yuv420p[a];color=c=black:s=32x32:r=10:d=0.2,format=yuv420p[b];[a][b]concat=n=2:v=1:a=0[v]" \
    -map 0:a -map "[v]" -t 0.5 -map_metadata -1 -fflags +bitexact -flags:v +bitexact -flags:a +bitexact \
    -c:a libvorbis -q:a 0 $theora audiofirst.ogv
# The green movie with a sync-sample table naming its last frame as the only key frame: it plays from the
# start, but the container cannot seek back to the first frame.
cp green.mp4 green-latekey.mp4
stss=$(grep -obUa stss green.mp4 | head -n 1 | cut -d: -f1)
printf '\005' | dd of=green-latekey.mp4 bs=1 seek=$((stss + 15)) conv=notrunc status=none
# A moving test pattern whose every frame differs from the others, so a test can tell one frame from the next.
ffmpeg -loglevel error -y -f lavfi -i "testsrc2=size=48x32:rate=10:duration=1.2" -pix_fmt yuv420p -an \
    -map_metadata -1 -fflags +bitexact -flags:v +bitexact $vp8 moving.webm
# The same pattern in two temporal layers with a key frame every four frames: every second frame updates none
# of the decoder's reference frames (its memory is the next frame's), and each key frame follows such a frame.
ffmpeg -loglevel error -y -f lavfi -i "testsrc2=size=48x32:rate=10:duration=1.2" -pix_fmt yuv420p -an \
    -map_metadata -1 -fflags +bitexact -flags:v +bitexact $vp8 -g 4 \
    -ts-parameters ts_number_layers=2:ts_target_bitrate=100,200:ts_rate_decimator=2,1:ts_periodicity=2:ts_layer_id=0,1:ts_layering_mode=2 \
    layered.webm
# The pattern at 48x32 for six frames, then at 32x24 from a key frame on: libvpx makes all its frames anew
# at the change of size.
ffmpeg -loglevel error -y -f lavfi -i "testsrc2=size=48x32:rate=10:duration=0.6" -pix_fmt yuv420p -an \
    -map_metadata -1 -fflags +bitexact -flags:v +bitexact $vp8 resized-a.webm
ffmpeg -loglevel error -y -f lavfi -i "testsrc2=size=32x24:rate=10:duration=0.6" -pix_fmt yuv420p -an \
    -map_metadata -1 -fflags +bitexact -flags:v +bitexact $vp8 resized-b.webm
printf "file 'resized-a.webm'\nfile 'resized-b.webm'\n" > resized.txt
ffmpeg -loglevel error -y -f concat -safe 0 -i resized.txt -c copy -map_metadata -1 -fflags +bitexact resized.webm
rm resized-a.webm resized-b.webm resized.txt
