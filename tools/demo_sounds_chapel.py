"""The courtyard pond's and the chapel's sounds (make-demo-sounds.py adds them to its effects with `extend`): a
frog's croak and leap on the stepping stones, a saint's stone head set on his shoulders, the chapel's bell
tolling as its rope drops, and the rope knotted to the iron ring by the steps."""


def extend(effects, scripts, sequence, tone, knock):
    # A frog on the stones: a low throaty croak twice, then the plop of its landing.
    effects["fx_frog.wav"] = lambda: sequence([tone([(180.0, 0.5), (360.0, 0.3), (540.0, 0.15)], 0.09, 18.0,
                                                    noise_level=0.3, seed=301),
                                               tone([(200.0, 0.5), (400.0, 0.3)], 0.09, 18.0, noise_level=0.3,
                                                    seed=303),
                                               knock(260.0, 0.12, 305)], 0.1)
    # A stone head set on a saint's shoulders: a grinding scrape and a heavy knock.
    effects["fx_stone_head.wav"] = lambda: sequence([knock(700.0 + 60 * (k % 2), 0.04, 311 + k) for k in range(4)] +
                                                    [knock(120.0, 0.25, 317)], 0.04)
    # The chapel's bell tolling once overhead: a deep struck bell ringing on.
    effects["fx_chapel_bell.wav"] = lambda: tone([(330.0, 0.5), (660.0 * 1.19, 0.22), (990.0 * 1.07, 0.12),
                                                  (165.0, 0.3)], 2.4, 1.6, noise_level=0.08, seed=321)
    # The rope knotted to the iron ring: a rustle of hemp and the ring's clink.
    effects["fx_rope_tie.wav"] = lambda: sequence([knock(1400.0 + 80 * (k % 3), 0.04, 331 + k) for k in range(5)] +
                                                  [tone([(2400.0, 0.3), (3100.0, 0.15)], 0.3, 14.0)], 0.05)
    scripts.update({"pond_frog.snd": "fx_frog.wav", "chapel_head.snd": "fx_stone_head.wav",
                    "chapel_bell.snd": "fx_chapel_bell.wav", "rope_tie.snd": "fx_rope_tie.wav"})
