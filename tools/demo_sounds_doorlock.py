"""The lamp room's gallery door lock (make-demo-sounds.py adds it to its effects with `extend`): grandfather's
brass handle turned a quarter in the door's window, a ratchet of little clicks under a low grind."""


def extend(effects, scripts, sequence, tone, knock):
    # The handle's quarter turn: the pawl clicking over four teeth as the arm swings, each click a little
    # lower, under the hub's iron grind.
    effects["fx_door_handle.wav"] = lambda: sequence(
        [tone([(180.0, 0.12)], 0.3, 8.0, attack=0.04, noise_level=0.6, seed=743)] +
        [knock(1500.0 - 120.0 * k, 0.03, 745 + k) for k in range(4)], 0.07)
    scripts.update({"door_handle.snd": "fx_door_handle.wav"})
