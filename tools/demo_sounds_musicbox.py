"""The clock room music box's sounds (make-demo-sounds.py adds them to its effects with `extend`): the note of
each of its four bells, north the highest and west the lowest, as grandfather's tune strikes them and as the
player strikes them back, and the sour chord of a wrong note."""

# The bells' notes: G5 in the east, E5 in the south, A5 in the west, C6 in the north, so that the tune the
# keeper's cards name (east, south, west, north) rises after its first step.
NOTES = {"north": 1046.5, "east": 784.0, "south": 659.3, "west": 880.0}


def extend(effects, scripts, sequence, tone, knock):
    for point, frequency in NOTES.items():
        # A music box's tine and the little bell over it: a bright fundamental, its octave and a touch of the
        # twelfth, dying away over most of a second.
        effects["fx_music_box_%s.wav" % point] = (
            lambda frequency=frequency: tone([(frequency, 0.55), (frequency * 2.0, 0.22), (frequency * 3.0, 0.06)],
                                             0.9, 5.5, attack=0.003))
        scripts["music_box_%s.snd" % point] = "fx_music_box_%s.wav" % point
    # A wrong note: two tines a semitone apart struck together over a low knock of the box.
    effects["fx_music_box_wrong.wav"] = lambda: sequence(
        [knock(180.0, 0.1, 151), tone([(622.3, 0.4), (659.3, 0.4), (311.1, 0.2)], 0.6, 7.0, seed=153)], 0.02)
    scripts["music_box_wrong.snd"] = "fx_music_box_wrong.wav"
