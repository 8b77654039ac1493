"""The chapter I harbour's boats and the keeper's cottage's dice (make-demo-sounds.py adds them to its effects
with `extend`): a boat's horn as it casts off, its hull bumping the fenders as it moors, and a die turned over
in its socket."""


def extend(effects, scripts, sequence, tone, knock):
    # A small boat's horn: two low reedy blasts.
    effects["fx_ship_horn.wav"] = lambda: sequence([tone([(196.0, 0.5), (392.0, 0.25), (588.0, 0.12)], 0.45, 3.0,
                                                         attack=0.05, noise_level=0.05, seed=201)] * 2, 0.5)
    # A hull meeting the jetty: a hollow wooden bump and the slap of water.
    effects["fx_ship_dock.wav"] = lambda: sequence([knock(150.0, 0.2, 203),
                                                    tone([(220.0, 0.3)], 0.3, 9.0, noise_level=0.4, seed=205)], 0.05)
    # A die turned over: two quick clicks of bone on wood.
    effects["fx_dice.wav"] = lambda: sequence([knock(1100.0, 0.04, 207), knock(800.0, 0.05, 209)], 0.06)
    scripts.update({"ship_horn.snd": "fx_ship_horn.wav", "ship_dock.snd": "fx_ship_dock.wav",
                    "dice.snd": "fx_dice.wav"})
