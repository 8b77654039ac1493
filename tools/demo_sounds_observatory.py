"""The sounds of the observatory's code machine: a type key taken up or set in its place, and the lever's
print run of eight hammer strikes. make-demo-sounds.py adds them to its effects and scripts and writes them
with the rest."""


def extend(effects, scripts, sequence, tone, knock):
    effects.update({
        # A type key lifted off its lever or pressed onto one: a short metal clack.
        "fx_type_key.wav": lambda: sequence([knock(2400.0, 0.025, 491), knock(900.0, 0.04, 492)], 0.02),
        # The lever pulled: its ratchet, then eight hammers striking the paper one after another, and the bell.
        "fx_type_print.wav": lambda: sequence([knock(700.0, 0.05, 493)] +
                                              [knock(1900.0, 0.03, seed) for seed in range(494, 502)] +
                                              [tone([(2637.0, 0.3), (5274.0, 0.08)], 0.35, 10.0)], 0.22),
    })
    scripts.update({"type_key.snd": "fx_type_key.wav", "type_print.snd": "fx_type_print.wav"})
