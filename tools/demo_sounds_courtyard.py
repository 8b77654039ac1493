"""The courtyard's and the boathouse's sounds (make-demo-sounds.py adds them to its effects with `extend`): a
stone sliding along the well lid's groove and settling in its socket, the sundial's ring turning a notch, the
fair's cork gun and a tin cowboy knocked over, the ladle in the grog groove, a starfish turning, a matched
pool and the tide running out; a gem of the gate's lock knocking in its trough and set in its socket."""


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
    # The ladle's first stroke in the cabin door's groove: a soft wooden scrape and a drip of grog.
    effects["fx_grog.wav"] = lambda: sequence([knock(340.0, 0.07, 101), knock(300.0, 0.07, 103),
                                               tone([(1180.0, 0.3)], 0.15, 30.0)], 0.06)
    # A starfish turning in the tide gauge: a wet slosh.
    effects["fx_splash.wav"] = lambda: sequence([knock(240.0, 0.1, 105), tone([(180.0, 0.3)], 0.3, 10.0,
                                                                               noise_level=0.4, seed=107)], 0.04)
    # A pool whose two gems match: a small glassy ping.
    effects["fx_gem.wav"] = lambda: tone([(1568.0, 0.4), (2349.0, 0.2)], 0.4, 9.0)
    # The tide running out: a long falling hiss of water.
    effects["fx_tide.wav"] = lambda: tone([(130.0, 0.3), (98.0, 0.2)], 1.6, 1.8, attack=0.3, noise_level=0.5,
                                          seed=109)
    # A gem of the gate's lock knocking on the stone of its trough: a small hard tick with a glassy ring.
    effects["fx_gem_knock.wav"] = lambda: sequence([knock(880.0, 0.05, 111), tone([(2093.0, 0.25)], 0.12, 28.0)],
                                                   0.01)
    # A gem pressed into an iron socket: a metal click and a clear ring.
    effects["fx_gem_set.wav"] = lambda: sequence([knock(1200.0, 0.04, 113),
                                                  tone([(1760.0, 0.4), (2637.0, 0.2)], 0.35, 12.0)], 0.02)
    scripts.update({"gem_knock.snd": "fx_gem_knock.wav", "gem_set.snd": "fx_gem_set.wav"})
    scripts.update({"token_slide.snd": "fx_token_slide.wav", "token_set.snd": "fx_token_set.wav",
                    "ring_turn.snd": "fx_ring_turn.wav", "shot.snd": "fx_shot.wav", "tin.snd": "fx_tin.wav",
                    "grog.snd": "fx_grog.wav", "splash.snd": "fx_splash.wav", "gem.snd": "fx_gem.wav",
                    "tide.snd": "fx_tide.wav"})
