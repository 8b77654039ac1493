#!/usr/bin/env python3
"""Writes the demo's sound files into content/demo/Game/ (deterministic: the same bytes on every run):

- click.wav: a 16-bit mono button click of 60 ms;
- wind_loop.ogg: 8 s of stereo wind that loops without a seam;
- waves_loop.ogg: 8 s of stereo surf, two waves breaking and running back, that loops without a seam;
- music_menu.ogg and music_game.ogg: two 8-second stereo music loops (Ogg Vorbis through oggenc, package
  vorbis-tools, with a fixed stream serial number);
- voice_intro.wav: a 16-bit mono murmur of 0.9 s, the voice-over of location B's intro comment;
- thunder.wav: 1.5 s of distant mono thunder, location B's ambience as the player enters;
- the sound scripts that play them: click.snd and button_over.snd (the mechanics sounds "Button_Click" and
  "Button_Over"), wind.snd (the looping ambient wind of locations A and B), waves.snd (the harbour's surf)
  and demo_b_intro.snd (the voice named after the intro comment's text entry) and thunder.snd. `--scripts`
  writes only these; `--voice` writes the scripts, the voice and the thunder only; `--waves` the scripts and
  the surf only.

Run it only to change them; the build packs the committed files.
"""
import math
import os
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 44100
GAME = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "demo", "Game")


class Noise:
    """A linear congruential generator, so the noise is the same everywhere."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state / 0x3FFFFFFF - 1.0


def write_wave(path, channels, frames):
    """frames: a list of tuples of floats in -1..1, one per channel."""
    with wave.open(path, "wb") as out:
        out.setnchannels(channels)
        out.setsampwidth(2)
        out.setframerate(RATE)
        data = bytearray()
        for frame in frames:
            for value in frame:
                data += struct.pack("<h", max(-32767, min(32767, int(round(value * 32767)))))
        out.writeframes(bytes(data))


def write_vorbis(path, frames, serial):
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "source.wav")
        write_wave(source, 2, frames)
        subprocess.run(["oggenc", "-Q", "-q", "3", "-s", str(serial), "-o", path, source], check=True)


def click():
    noise = Noise(7)
    frames = []
    count = int(RATE * 0.06)
    for i in range(count):
        t = i / RATE
        envelope = math.exp(-t * 90.0)
        value = 0.55 * math.sin(2 * math.pi * 2400 * t) * envelope + 0.35 * noise.next() * math.exp(-t * 300.0)
        frames.append((value,))
    return frames


def voice():
    """A murmur: a low voiced tone whose pitch and loudness move like speech, syllable by syllable."""
    frames = []
    count = int(RATE * 0.9)
    phase = 0.0
    for i in range(count):
        t = i / RATE
        syllable = 0.5 - 0.5 * math.cos(2 * math.pi * t * 5.0)
        envelope = min(1.0, t * 20.0) * min(1.0, (0.9 - t) * 20.0) * (0.3 + 0.7 * syllable)
        pitch = 140.0 + 25.0 * math.sin(2 * math.pi * t * 1.3)
        phase += 2 * math.pi * pitch / RATE
        value = 0.5 * envelope * (math.sin(phase) + 0.4 * math.sin(2 * phase) + 0.2 * math.sin(3 * phase)) / 1.6
        frames.append((value,))
    return frames


def thunder():
    """A low rumble that swells and dies away: noise through a slow one-pole low-pass."""
    noise = Noise(11)
    frames = []
    count = int(RATE * 1.5)
    low = 0.0
    for i in range(count):
        t = i / RATE
        low += 0.02 * (noise.next() - low)
        envelope = min(1.0, t * 8.0) * math.exp(-t * 2.2)
        frames.append((max(-1.0, min(1.0, 6.0 * low * envelope)),))
    return frames


def crossfade_loop(frames, fade):
    """Blends the last `fade` frames into the first ones, so the end runs into the start without a seam."""
    body = frames[: len(frames) - fade]
    tail = frames[len(frames) - fade:]
    for i in range(fade):
        w = i / fade
        body[i] = tuple(b * w + t * (1.0 - w) for b, t in zip(body[i], tail[i]))
    return body


def wind():
    seconds = 8
    fade = RATE // 2
    noise = (Noise(11), Noise(23))
    low = [0.0, 0.0]
    frames = []
    for i in range(RATE * seconds + fade):
        t = i / RATE
        gust = 0.55 + 0.45 * math.sin(2 * math.pi * t / 4.0) * math.sin(2 * math.pi * t / 8.0 + 0.7)
        frame = []
        for c in range(2):
            # A one-pole low-pass whose opening follows the gusts: a soft, moving hiss.
            cutoff = 0.02 + 0.05 * gust
            low[c] += cutoff * (noise[c].next() - low[c])
            frame.append(low[c] * 2.2 * gust)
        frames.append(tuple(frame))
    return crossfade_loop(frames, fade)


def waves():
    """Surf: every four seconds a wave swells, breaks with a bright hiss and runs back down the stones."""
    seconds = 8
    fade = RATE // 2
    period = 4.0
    noise = (Noise(31), Noise(47))
    low = [0.0, 0.0]
    bright = [0.0, 0.0]
    frames = []
    for i in range(RATE * seconds + fade):
        t = i / RATE
        # The two channels break a little apart, as waves along a quay do.
        frame = []
        for c in range(2):
            phase = ((t + 0.35 * c) % period) / period
            swell = phase / 0.3 if phase < 0.3 else math.exp(-(phase - 0.3) * 4.0)
            sample = noise[c].next()
            low[c] += 0.015 * (sample - low[c])
            bright[c] += 0.2 * (sample - bright[c])
            crash = swell ** 3
            frame.append(low[c] * (1.2 + 2.6 * swell) + 0.22 * (bright[c] - low[c]) * crash)
        frames.append(tuple(frame))
    return crossfade_loop(frames, fade)


def note_frequency(semitones_from_a4):
    return 440.0 * 2.0 ** (semitones_from_a4 / 12.0)


def music(melody, chords, beat_seconds, seed):
    """Sixteen beats: a plucked melody over soft held chords, both whole within the loop."""
    beats = 16
    count = int(RATE * beat_seconds * beats)
    frames = []
    noise = Noise(seed)
    for i in range(count):
        t = i / RATE
        beat = int(t / beat_seconds)
        in_beat = t - beat * beat_seconds
        pluck = melody[beat % len(melody)]
        left = right = 0.0
        if pluck is not None:
            f = note_frequency(pluck)
            env = math.exp(-in_beat * 5.0) * min(1.0, in_beat * 200.0)
            tone = math.sin(2 * math.pi * f * t) + 0.3 * math.sin(4 * math.pi * f * t)
            left += 0.28 * tone * env
            right += 0.22 * tone * env
        chord = chords[(beat // 4) % len(chords)]
        in_bar = t - (beat // 4) * 4 * beat_seconds
        bar_env = min(1.0, in_bar * 8.0) * min(1.0, (4 * beat_seconds - in_bar) * 8.0)
        for n, semitones in enumerate(chord):
            pad = math.sin(2 * math.pi * note_frequency(semitones) * t)
            left += 0.07 * pad * bar_env * (1.0 if n % 2 == 0 else 0.7)
            right += 0.07 * pad * bar_env * (0.7 if n % 2 == 0 else 1.0)
        # A quiet brush on every beat.
        brush = 0.04 * noise.next() * math.exp(-in_beat * 40.0)
        frames.append((left + brush, right + brush))
    return frames


SCRIPTS = {
    "click.snd": '<Sound ForcedEndTime="0.05"><CSample><CSampleFile FileName="click.wav"/></CSample></Sound>\n',
    "button_over.snd": '<Sound Volume="0.5" Pitch="1.5" ForcedEndTime="0.05">'
                       '<CSample><CSampleFile FileName="click.wav"/></CSample></Sound>\n',
    # The wind follows the ambient master volume and fades out over half a second when its location ends it.
    "wind.snd": '<Sound Ambient="1" Looped="1" ForcedEndTime="0.5">'
                '<CSample><CSampleFile FileName="wind_loop.ogg" Looped="1" FadeInTime="0.25"/></CSample></Sound>\n',
    # The harbour's surf, an ambient like the wind.
    "waves.snd": '<Sound Ambient="1" Looped="1" ForcedEndTime="0.5">'
                 '<CSample><CSampleFile FileName="waves_loop.ogg" Looped="1" FadeInTime="0.25"/></CSample></Sound>\n',
    # A comment's voice-over is the script named after its text entry.
    "demo_b_intro.snd": '<Sound><CSample><CSampleFile FileName="voice_intro.wav"/></CSample></Sound>\n',
    # Location B's ambience: one roll of thunder as the player comes in, cut short when the player leaves.
    "thunder.snd": '<Sound Ambient="1" ForcedEndTime="0.3">'
                   '<CSample><CSampleFile FileName="thunder.wav"/></CSample></Sound>\n',
}


def write_scripts():
    for name, text in SCRIPTS.items():
        with open(os.path.join(GAME, name), "w", newline="\n") as out:
            out.write(text)


def main():
    write_scripts()
    if "--scripts" in sys.argv:
        return
    if "--waves" in sys.argv:
        write_vorbis(os.path.join(GAME, "waves_loop.ogg"), waves(), 3004)
        return
    write_wave(os.path.join(GAME, "voice_intro.wav"), 1, voice())
    write_wave(os.path.join(GAME, "thunder.wav"), 1, thunder())
    if "--voice" in sys.argv:
        return
    write_wave(os.path.join(GAME, "click.wav"), 1, click())
    write_vorbis(os.path.join(GAME, "wind_loop.ogg"), wind(), 3001)
    write_vorbis(os.path.join(GAME, "waves_loop.ogg"), waves(), 3004)
    # The menu: calm, in A minor; the game: brighter, in C major.
    write_vorbis(os.path.join(GAME, "music_menu.ogg"),
                 music([0, None, 3, 7, 5, None, 3, 0, -2, None, 0, 3, 2, None, -2, None],
                       [[-24, -12, -9, -5], [-19, -7, -4, 0], [-17, -5, -1, 2], [-24, -12, -9, -5]], 0.5, 41),
                 3002)
    write_vorbis(os.path.join(GAME, "music_game.ogg"),
                 music([3, 7, 10, 7, 8, 12, 10, 7, 5, 8, 12, 8, 7, 3, 5, 7],
                       [[-21, -9, -5, -2], [-16, -4, 0, 3], [-14, -2, 2, 5], [-19, -7, -2, 2]], 0.4, 43),
                 3003)


if __name__ == "__main__":
    main()
