"""The lighthouse cellar's valve bank (make-demo-sounds.py adds them to its effects with `extend`): a valve's
iron handle taken and slid along its slot, the handle's catch dropping into the notch of its mark, and the
oil let through the opened valves into the tank's outlet."""


def extend(effects, scripts, sequence, tone, knock):
    # The handle slid in its slot: a dry iron scrape of noise over a low grind, rising a little as it goes.
    effects["fx_valve_slide.wav"] = lambda: sequence([tone([(150.0 + 12 * k, 0.12), (410.0 + 20 * k, 0.05)], 0.09,
                                                           14.0, attack=0.01, noise_level=0.6, seed=151 + k)
                                                      for k in range(4)], 0.06)
    # The catch dropping into the mark's notch: a heavy clunk and a short metallic ring after it.
    effects["fx_valve_set.wav"] = lambda: sequence([knock(260.0, 0.12, 157), tone([(1240.0, 0.15), (1900.0, 0.06)],
                                                                                  0.25, 16.0)], 0.03)
    # The valves open: the oil gulps into the outlet, a few low bubbles over a rush that swells and fades.
    effects["fx_valve_open.wav"] = lambda: sequence([tone([(70.0, 0.2)], 1.2, 2.2, attack=0.25, noise_level=0.5,
                                                          seed=161)] +
                                                     [tone([(180.0 + 35 * k, 0.35)], 0.16, 20.0, seed=163 + k)
                                                      for k in range(5)], 0.15)
    scripts.update({"valve_slide.snd": "fx_valve_slide.wav", "valve_set.snd": "fx_valve_set.wav",
                    "valve_open.snd": "fx_valve_open.wav"})
