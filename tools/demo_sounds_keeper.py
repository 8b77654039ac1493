"""The keeper's things (make-demo-sounds.py adds them to its effects with `extend`): a key of the lens
shutter's letter board pressed down into its collar, the shutter sliding up off the great lamp's lens once it
has its keeper's name, the caddy spoon's leaves tipped into the teapot, and hot tea poured through the
strainer."""


def extend(effects, scripts, sequence, tone, knock):
    # A typewriter key going down: a dry clack and the little ring of its brass collar.
    effects["fx_lens_key.wav"] = lambda: sequence([knock(1100.0, 0.035, 691), tone([(2300.0, 0.15)], 0.09, 45.0)],
                                                  0.008)
    # The shutter's brass leaves sliding up in their groove, and their stop.
    effects["fx_lens_shutter.wav"] = lambda: sequence([tone([(320.0, 0.1), (640.0, 0.05)], 0.45, 5.0, attack=0.08,
                                                            noise_level=0.6, seed=693), knock(520.0, 0.08, 695)],
                                                      0.3)
    # A spoonful of leaves: the spoon's clink on the pot's rim and the leaves' dry rustle.
    effects["fx_tea_spoon.wav"] = lambda: sequence([knock(2600.0, 0.03, 697), tone([(900.0, 0.05)], 0.2, 14.0,
                                                                                 noise_level=0.9, seed=699)], 0.02)
    # Hot tea poured: a long gurgling hiss that settles.
    effects["fx_tea_pour.wav"] = lambda: sequence([tone([(420.0 + 60.0 * k, 0.08)], 0.22, 4.0, attack=0.04,
                                                        noise_level=0.8, seed=701 + k) for k in range(4)], 0.0)
    scripts.update({"lens_key.snd": "fx_lens_key.wav", "lens_shutter.snd": "fx_lens_shutter.wav",
                    "tea_spoon.snd": "fx_tea_spoon.wav", "tea_pour.snd": "fx_tea_pour.wav"})
