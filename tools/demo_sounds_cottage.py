"""The keeper's cottage's sounds (make-demo-sounds.py adds them to its effects with `extend`): the knight's
hop on the hearth, a hearth tile marked as visited, a torn piece of the portrait turning over, and a letter
block set into grandfather's tray."""


def extend(effects, scripts, sequence, tone, knock):
    # The brass knight landing on a tile: a hollow clop and its ring.
    effects["fx_knight.wav"] = lambda: sequence([knock(260.0, 0.08, 61), tone([(1900.0, 0.25)], 0.2, 18.0)], 0.03)
    # A tile of the hearth marked: a short bright tick of glazed clay.
    effects["fx_tile.wav"] = lambda: tone([(2400.0, 0.35), (3600.0, 0.15)], 0.12, 30.0, noise_level=0.2, seed=63)
    # A piece of the torn portrait turning over: a papery swish.
    effects["fx_paper.wav"] = lambda: tone([(180.0, 0.05)], 0.5, 5.0, attack=0.15, noise_level=0.9, seed=65)
    # A letter block set into the tray: a wooden knock and a click.
    effects["fx_block.wav"] = lambda: sequence([knock(420.0, 0.08, 67), knock(900.0, 0.05, 69)], 0.05)
    scripts.update({"knight.snd": "fx_knight.wav", "tile.snd": "fx_tile.wav", "paper.snd": "fx_paper.wav",
                    "block.snd": "fx_block.wav"})
