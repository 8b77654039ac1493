"""The attic's treasure map and the lighthouse cellar's strongbox (make-demo-sounds.py adds them to its effects
with `extend`): the boot's one step on the map, and the letter wheel turning by two, three or four letters, a
ratchet's tick a letter and the wheel's stop."""


def extend(effects, scripts, sequence, tone, knock):
    # The boot set down on the parchment: one soft, low knock.
    effects["fx_boot_step.wav"] = lambda: knock(160.0, 0.09, 131)
    scripts.update({"boot_step.snd": "fx_boot_step.wav"})
    # The strongbox's wheel: a bright tick for every letter that passes its notch, then a dull stop. The engine
    # names each turn's sound after its letters.
    for letters in (2, 3, 4):
        wave = "fx_wheel_turn_%d.wav" % letters
        effects[wave] = (lambda n: lambda: sequence([knock(1600.0, 0.03, 133 + 2 * k) for k in range(n)] +
                                                    [knock(240.0, 0.12, 141)], 0.09))(letters)
        scripts["minigame_BasementSafe_RotateWheel_%d.snd" % letters] = wave
