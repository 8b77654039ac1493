"""The boathouse's own sounds beside its range and cabin (make-demo-sounds.py adds them with `extend`): the
drinks machine dropping its token in the tray, the token falling through the range's slot, an oar laid in
its rack, the wet nets dragged apart, and the claw machine's gantry motor, its claw let down and its grip
closing."""


def extend(effects, scripts, sequence, tone, knock):
    # The drinks machine paying out: a heavy clunk inside the cabinet, then the token rattling into the tray.
    effects["fx_vend.wav"] = lambda: sequence([knock(150.0, 0.14, 201), knock(900.0, 0.03, 203),
                                               tone([(2200.0, 0.3), (3300.0, 0.15)], 0.25, 16.0)], 0.06)
    # A token down a coin slot: a bright chink and the rattle as it drops through.
    effects["fx_coin.wav"] = lambda: sequence([tone([(2637.0, 0.35), (3951.0, 0.2)], 0.2, 14.0),
                                               knock(1200.0, 0.03, 205), knock(1000.0, 0.03, 207)], 0.05)
    # An oar lifted and laid back in its rack: a hollow wooden knock.
    effects["fx_oar.wav"] = lambda: sequence([knock(220.0, 0.09, 209), knock(300.0, 0.07, 211)], 0.08)
    # The wet nets dragged apart: a soft rustle and a drip.
    effects["fx_net.wav"] = lambda: sequence([tone([(200.0, 0.2)], 0.35, 8.0, noise_level=0.6, seed=213),
                                              tone([(1400.0, 0.2)], 0.1, 30.0)], 0.05)
    # The claw machine's gantry stepping a cell: a low electric whirr that rises and stops.
    effects["fx_claw_motor.wav"] = lambda: tone([(110.0, 0.4), (220.0, 0.2), (330.0, 0.08)], 0.45, 3.0,
                                                attack=0.05, noise_level=0.25, seed=215)
    # The claw let down by its button: a click of the switch and the cable's rattle as it runs out.
    effects["fx_claw_clack.wav"] = lambda: sequence([knock(700.0, 0.04, 217),
                                                     tone([(520.0, 0.2)], 0.3, 9.0, noise_level=0.7, seed=219)],
                                                    0.05)
    # The claw's prongs closing on a prize: a metal snap and a dull clunk.
    effects["fx_claw_grab.wav"] = lambda: sequence([tone([(1600.0, 0.3), (2400.0, 0.15)], 0.12, 40.0, seed=221),
                                                    knock(260.0, 0.1, 223)], 0.04)
    scripts.update({"vend.snd": "fx_vend.wav", "coin.snd": "fx_coin.wav", "oar.snd": "fx_oar.wav",
                    "net.snd": "fx_net.wav", "claw_motor.snd": "fx_claw_motor.wav",
                    "claw_clack.snd": "fx_claw_clack.wav", "claw_grab.snd": "fx_claw_grab.wav"})
