"""The attic heap's sewing tiles' sounds (make-demo-sounds.py adds them to its effects with `extend`): the
tiles' box opened or shut, its walnut lid knocking and the bone tiles rattling in it."""


def extend(effects, scripts, sequence, tone, knock):
    # The box's lid knocked back, then a rattle of bone tiles settling.
    effects["fx_attic_tiles.wav"] = lambda: sequence([knock(320.0, 0.08, 251)] +
                                                     [knock(1400.0 + 120 * (k % 3), 0.03, 253 + k) for k in range(6)],
                                                     0.035)
    scripts.update({"attic_tiles.snd": "fx_attic_tiles.wav"})
