"""The courtyard's and the boathouse's sounds (make-demo-sounds.py adds them to its effects with `extend`): a
stone sliding along the well lid's groove and settling in its socket, the sundial's ring turning a notch, the
fair's cork gun and a tin cowboy knocked over."""


def extend(effects, scripts, sequence, tone, knock):
    # A stone sliding in its groove: a run of small wooden scrapes.
    effects["fx_token_slide.wav"] = lambda: sequence([knock(260.0 + 30 * (k % 3), 0.08, 61 + k) for k in range(5)],
                                                     0.05)
    # The stone settling in its socket: a thud and a short low ring.
    effects["fx_token_set.wav"] = lambda: sequence([knock(180.0, 0.12, 71), tone([(240.0, 0.4)], 0.25, 14.0)], 0.03)
    # A stone ring turning a notch: click, grind, click.
    effects["fx_ring_turn.wav"] = lambda: sequence([knock(520.0, 0.05, 81), knock(380.0, 0.08, 83),
                                                    knock(520.0, 0.05, 85)], 0.18)
    # The cork gun: a sharp pop and its knock.
    effects["fx_shot.wav"] = lambda: sequence([knock(1500.0, 0.04, 91), knock(200.0, 0.1, 93)], 0.01)
    # A tin cowboy hit: the pop, then a bright tinny clang.
    effects["fx_tin.wav"] = lambda: sequence([knock(1500.0, 0.04, 95),
                                              tone([(1240.0, 0.4), (1890.0, 0.25), (2730.0, 0.15)], 0.5, 9.0,
                                                   noise_level=0.1, seed=97)], 0.05)
    scripts.update({"token_slide.snd": "fx_token_slide.wav", "token_set.snd": "fx_token_set.wav",
                    "ring_turn.snd": "fx_ring_turn.wav", "shot.snd": "fx_shot.wav", "tin.snd": "fx_tin.wav"})
