"""The keeper's ladder at the lighthouse's foot and the workshop chest's padlock (make-demo-sounds.py adds them
to its effects with `extend`): a loose rung knocking on its peg, the keeper's cord wound round a rung and
pulled taut, and a steel tumbler of the padlock's dial turning over as it comes under the notch."""


def extend(effects, scripts, sequence, tone, knock):
    # A loose rung swinging against its iron peg: two hollow knocks of wood, the second softer.
    effects["fx_rung_knock.wav"] = lambda: sequence([knock(240.0, 0.14, 751), knock(210.0, 0.1, 752)], 0.16)
    # The cord lashed round a rung: three quick rubs of rope on wood as it is wound, then the creak of the
    # rung drawn tight onto its peg.
    effects["fx_cord_lash.wav"] = lambda: sequence(
        [tone([(150.0, 0.08)], 0.16, 14.0, attack=0.05, noise_level=0.9, seed=753 + k) for k in range(3)] +
        [tone([(95.0, 0.3), (190.0, 0.15)], 0.3, 9.0, attack=0.02, noise_level=0.3, seed=756)], 0.14)
    # The padlock's tumbler: the dial's turn under the notch, a fifth of a second of fine ticks, then the
    # steel tumbler flipping over with a bright clack and its ring.
    effects["fx_padlock_tumbler.wav"] = lambda: sequence(
        [knock(2100.0 - 150.0 * k, 0.025, 757 + k) for k in range(4)] +
        [sequence([knock(1300.0, 0.05, 759), tone([(2600.0, 0.25), (3900.0, 0.1)], 0.25, 16.0)], 0.01)], 0.05)
    scripts.update({"rung_knock.snd": "fx_rung_knock.wav", "cord_lash.snd": "fx_cord_lash.wav",
                    "padlock_tumbler.snd": "fx_padlock_tumbler.wav"})
