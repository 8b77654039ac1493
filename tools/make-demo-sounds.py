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
  "Button_Over"), closeup.snd, skip.snd and lift.snd (a close-up or a search opening, a skip, a board's
  piece lifted), wind.snd (the looping ambient wind of locations A and B), waves.snd (the harbour's surf)
  and demo_b_intro.snd (the voice named after the intro comment's text entry) and thunder.snd;
- the acts' effects (fx_*.wav, under 3 s each) and their scripts: find.snd and miss.snd (a scene's find and
  a click on nothing), pickup.snd and putting.snd (an item taken, landing in the bar), use.snd and wrong.snd
  (an item used, tried in vain), locked.snd, lever.snd, door.snd, bell.snd, steps.snd (the butler's),
  achievement.snd, solved.snd (a minigame or a search done) and ending.snd; the keeper's cottage's knight.snd,
  tile.snd, paper.snd and block.snd (tools/demo_sounds_cottage.py); the courtyard's and the boathouse's
  token_slide.snd, token_set.snd, ring_turn.snd, shot.snd and tin.snd (tools/demo_sounds_courtyard.py); the
  study bookshelf's book_slide.snd (tools/demo_sounds_study.py); the workshop lever catch's and strongbox's
  tray_tick.snd, tray_roll.snd, catch_rattle.snd, catch_release.snd, picklock_lift.snd, picklock_seat.snd,
  picklock_turn.snd and strongbox_open.snd, the junk drawer's junk_lift.snd and junk_drop.snd and the carved
  cupboard's carving_press.snd and workshop_cupboard_open.snd (tools/demo_sounds_workshop.py); the
  lighthouse tower's acts (gear_turn.snd, pendulum.snd, the chime's, the dial's, the ball rack's, the dome's,
  the stars', the map strips', the lamps' and the pane's; tools/demo_sounds_tower.py); the observatory's code
  machine's type_key.snd and type_print.snd (tools/demo_sounds_observatory.py); the lamp room's
  riddle_letter.snd, riddle_plate.snd, battery_cell.snd and spark.snd (tools/demo_sounds_lamproom.py); the
  lighthouse cellar's valve bank's valve_slide.snd, valve_set.snd and valve_open.snd (tools/demo_sounds_cellar.py). `--scripts` writes only the scripts; `--voice` writes the scripts, the
  voice and the thunder only; `--waves` the scripts and the surf only; `--effects` the scripts and the effects
  only.

The clock room music box's notes, music_box_north.snd to music_box_west.snd, and its music_box_wrong.snd
come from tools/demo_sounds_musicbox.py.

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
    # A close-up or a search opening, and a skip: the click's sample under scripts of their own. Every
    # mechanics name keeps the copy it played last, and the copies of one script share its limit of ten live
    # ones, so names spread over scripts leave the button's click room to sound at every click.
    "closeup.snd": '<Sound Volume="0.8" Pitch="0.85" ForcedEndTime="0.05">'
                   '<CSample><CSampleFile FileName="click.wav"/></CSample></Sound>\n',
    "skip.snd": '<Sound Volume="0.8" Pitch="1.2" ForcedEndTime="0.05">'
                '<CSample><CSampleFile FileName="click.wav"/></CSample></Sound>\n',
    # A board's piece lifted (the tackle, a gem): the pick-up's sample, a little higher.
    "lift.snd": '<Sound Pitch="1.15"><CSample><CSampleFile FileName="fx_pickup.wav"/></CSample></Sound>\n',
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


# ---- The game's acts: short mono effects, each a few partials or a burst of noise under an envelope.

def tone(partials, seconds, decay, attack=0.004, noise_level=0.0, seed=11):
    """A struck sound: each (frequency, level) partial decaying at `decay` per second after a short attack,
    with a breath of noise under it."""
    noise = Noise(seed)
    frames = []
    for i in range(int(RATE * seconds)):
        t = i / RATE
        envelope = min(1.0, t / attack) * math.exp(-t * decay)
        value = sum(level * math.sin(2 * math.pi * frequency * t) for frequency, level in partials)
        value += noise_level * noise.next() * math.exp(-t * decay * 3.0)
        frames.append((0.6 * value * envelope,))
    return frames


def sequence(parts, gap):
    """The sounds one after another, each starting `gap` seconds after the one before, mixed where they
    overlap."""
    length = max(int(RATE * gap * index) + len(part) for index, part in enumerate(parts))
    mixed = [0.0] * length
    for index, part in enumerate(parts):
        start = int(RATE * gap * index)
        for i, (value,) in enumerate(part):
            mixed[start + i] += value
    return [(max(-1.0, min(1.0, value)),) for value in mixed]


def knock(frequency, seconds=0.12, seed=5):
    """A dull knock of wood: a low partial and a burst of noise, both gone quickly."""
    return tone([(frequency, 0.8), (frequency * 2.3, 0.25)], seconds, 38.0, noise_level=0.5, seed=seed)


EFFECTS = {
    # A find in a hidden-object scene: a bright two-note chime.
    "fx_find.wav": lambda: sequence([tone([(1318.5, 0.6), (2637.0, 0.2)], 0.35, 9.0),
                                     tone([(1760.0, 0.6), (3520.0, 0.2)], 0.45, 8.0)], 0.08),
    # A click on nothing in a scene: a short low thud.
    "fx_miss.wav": lambda: knock(140.0, 0.15, 3),
    # An item taken: a rising pop.
    "fx_pickup.wav": lambda: sequence([tone([(660.0, 0.5)], 0.12, 25.0), tone([(990.0, 0.5)], 0.18, 20.0)], 0.05),
    # An item landing in the bar: a soft knock.
    "fx_putting.wav": lambda: knock(320.0, 0.1, 9),
    # An item used where it fits: a latch clicking home.
    "fx_use.wav": lambda: sequence([knock(900.0, 0.06, 13), knock(600.0, 0.1, 17)], 0.07),
    # An item tried where it does nothing: a low double buzz.
    "fx_wrong.wav": lambda: sequence([tone([(110.0, 0.5), (220.0, 0.3), (330.0, 0.2)], 0.14, 10.0)] * 2, 0.16),
    # A locked door or store: a rattle of a latch that does not give.
    "fx_locked.wav": lambda: sequence([knock(700.0, 0.05, seed) for seed in (21, 23, 25, 27)], 0.06),
    # The lever: a ratchet of clicks and a clunk at its end.
    "fx_lever.wav": lambda: sequence([knock(1200.0, 0.03, seed) for seed in range(31, 37)] + [knock(180.0, 0.2, 39)], 0.05),
    # A door swinging: a low thump and its boom.
    "fx_door.wav": lambda: sequence([knock(90.0, 0.4, 41), tone([(70.0, 0.5)], 0.5, 6.0)], 0.02),
    # A bell: a struck bell's inharmonic partials ringing on.
    "fx_bell.wav": lambda: tone([(880.0, 0.5), (1760.0 * 1.19, 0.25), (2640.0 * 1.07, 0.15), (440.0, 0.2)], 1.6, 2.5,
                                noise_level=0.1, seed=43),
    # The butler's steps: four footfalls on a wooden floor.
    "fx_steps.wav": lambda: sequence([knock(120.0 + 8 * k, 0.1, 51 + k) for k in range(4)], 0.42),
    # An achievement: a rising arpeggio.
    "fx_achievement.wav": lambda: sequence([tone([(f, 0.45), (2 * f, 0.12)], 0.5, 6.0) for f in (523.3, 659.3, 784.0, 1046.5)], 0.09),
    # A minigame solved or a search done: a warm chord.
    "fx_solved.wav": lambda: tone([(523.3, 0.3), (659.3, 0.25), (784.0, 0.25), (1046.5, 0.15)], 1.2, 3.0),
    # The ending: a long major chord swelling in.
    "fx_ending.wav": lambda: tone([(261.6, 0.3), (329.6, 0.25), (392.0, 0.25), (523.3, 0.2)], 3.0, 1.2, attack=0.6),
}

EFFECT_SCRIPTS = {
    "find.snd": "fx_find.wav", "miss.snd": "fx_miss.wav", "pickup.snd": "fx_pickup.wav",
    "putting.snd": "fx_putting.wav", "use.snd": "fx_use.wav", "wrong.snd": "fx_wrong.wav",
    "locked.snd": "fx_locked.wav", "lever.snd": "fx_lever.wav", "door.snd": "fx_door.wav",
    "bell.snd": "fx_bell.wav", "steps.snd": "fx_steps.wav", "achievement.snd": "fx_achievement.wav",
    "solved.snd": "fx_solved.wav", "ending.snd": "fx_ending.wav",
}
# Chapter I's mechanisms of the hall, the workshop and the attic.


def swish(seconds, seed):
    """Cloth rubbed on glass: noise that swells and fades twice."""
    noise = Noise(seed)
    frames = []
    for i in range(int(RATE * seconds)):
        t = i / RATE
        envelope = math.sin(2.0 * math.pi * t / seconds) ** 2
        frames.append((0.35 * noise.next() * envelope,))
    return frames


EFFECTS.update({
    # A brass push button of the hall's safe: a bright click with a ring of metal.
    "fx_safe_button.wav": lambda: sequence([knock(1500.0, 0.04, 61), tone([(2200.0, 0.2)], 0.15, 30.0)], 0.01),
    # The safe's outer door: its bolts drawn back one by one, then the heavy door swinging.
    "fx_safe_open.wav": lambda: sequence([knock(800.0, 0.05, seed) for seed in (63, 65, 67)] +
                                         [knock(110.0, 0.4, 69)], 0.09),
    # The brass labyrinth's gear turning: fine ratchet ticks.
    "fx_gear.wav": lambda: sequence([knock(1800.0, 0.025, seed) for seed in range(71, 77)], 0.04),
    # The bench's drawer sliding out: a wooden rumble and its stop.
    "fx_drawer.wav": lambda: sequence([knock(200.0 + 15 * k, 0.08, 81 + k) for k in range(5)] +
                                      [knock(150.0, 0.2, 87)], 0.05),
    # A block of the sewing box's tray lifted, and set down in it.
    "fx_block_lift.wav": lambda: knock(500.0, 0.08, 91),
    "fx_block_drop.wav": lambda: sequence([knock(260.0, 0.1, 93), knock(420.0, 0.06, 95)], 0.03),
    # The cloth rubbing the lantern glass clean.
    "fx_cloth.wav": lambda: swish(0.8, 97),
})
EFFECT_SCRIPTS.update({
    "safe_button.snd": "fx_safe_button.wav", "safe_open.snd": "fx_safe_open.wav", "gear.snd": "fx_gear.wav",
    "drawer.snd": "fx_drawer.wav", "block_lift.snd": "fx_block_lift.wav", "block_drop.snd": "fx_block_drop.wav",
    "cloth.snd": "fx_cloth.wav",
})

__import__("demo_sounds_cottage").extend(EFFECTS, EFFECT_SCRIPTS, sequence, tone, knock)
__import__("demo_sounds_courtyard").extend(EFFECTS, EFFECT_SCRIPTS, sequence, tone, knock)
__import__("demo_sounds_study").extend(EFFECTS, EFFECT_SCRIPTS, sequence, tone, knock)
__import__("demo_sounds_tower").extend(EFFECTS, EFFECT_SCRIPTS, sequence, tone, knock)
__import__("demo_sounds_mapsafe").extend(EFFECTS, EFFECT_SCRIPTS, sequence, tone, knock)
__import__("demo_sounds_yard").extend(EFFECTS, EFFECT_SCRIPTS, sequence, tone, knock)
__import__("demo_sounds_cables").extend(EFFECTS, EFFECT_SCRIPTS, sequence, tone, knock)
__import__("demo_sounds_boathouse").extend(EFFECTS, EFFECT_SCRIPTS, sequence, tone, knock)
__import__("demo_sounds_observatory").extend(EFFECTS, EFFECT_SCRIPTS, sequence, tone, knock)
__import__("demo_sounds_observatory_bolt").extend(EFFECTS, EFFECT_SCRIPTS, sequence, tone, knock)
__import__("demo_sounds_workshop").extend(EFFECTS, EFFECT_SCRIPTS, sequence, tone, knock)
__import__("demo_sounds_lamproom").extend(EFFECTS, EFFECT_SCRIPTS, sequence, tone, knock)
__import__("demo_sounds_cellar").extend(EFFECTS, EFFECT_SCRIPTS, sequence, tone, knock)
__import__("demo_sounds_garden").extend(EFFECTS, EFFECT_SCRIPTS, sequence, tone, knock)
__import__("demo_sounds_chapel").extend(EFFECTS, EFFECT_SCRIPTS, sequence, tone, knock)
__import__("demo_sounds_keeper").extend(EFFECTS, EFFECT_SCRIPTS, sequence, tone, knock)
__import__("demo_sounds_musicbox").extend(EFFECTS, EFFECT_SCRIPTS, sequence, tone, knock)
__import__("demo_sounds_attic").extend(EFFECTS, EFFECT_SCRIPTS, sequence, tone, knock)
__import__("demo_sounds_fishplate").extend(EFFECTS, EFFECT_SCRIPTS, sequence, tone, knock)
__import__("demo_sounds_doorlock").extend(EFFECTS, EFFECT_SCRIPTS, sequence, tone, knock)
__import__("demo_sounds_ladder").extend(EFFECTS, EFFECT_SCRIPTS, sequence, tone, knock)
for script, sample in EFFECT_SCRIPTS.items():
    SCRIPTS[script] = '<Sound><CSample><CSampleFile FileName="%s"/></CSample></Sound>\n' % sample


def write_effects():
    for name, make in EFFECTS.items():
        write_wave(os.path.join(GAME, name), 1, make())


def write_scripts():
    for name, text in SCRIPTS.items():
        with open(os.path.join(GAME, name), "w", newline="\n") as out:
            out.write(text)


def main():
    write_scripts()
    if "--effects" in sys.argv:
        write_effects()
        return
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
    write_effects()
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
