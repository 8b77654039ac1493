"""The sound of the observatory's little door's bolt drawn back by its gearwork: the gears' ratchet, the rod
sliding and the bolt's thump against its stop. make-demo-sounds.py adds it to its effects and scripts and
writes it with the rest."""


def extend(effects, scripts, sequence, tone, knock):
    effects.update({
        "fx_bolt_draw.wav": lambda: sequence([knock(1500.0, 0.025, seed) for seed in range(720, 726)] +
                                             [tone([(180.0, 0.5), (90.0, 0.3)], 0.3, 14.0),
                                              knock(260.0, 0.08, 726)], 0.06),
    })
    scripts.update({"bolt_draw.snd": "fx_bolt_draw.wav"})
