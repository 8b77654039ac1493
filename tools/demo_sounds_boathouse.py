"""The boathouse's own sounds beside its range and cabin (make-demo-sounds.py adds them with `extend`): the
drinks machine dropping its token in the tray, the token falling through the range's slot, an oar laid in
its rack and the wet nets dragged apart."""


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
    scripts.update({"vend.snd": "fx_vend.wav", "coin.snd": "fx_coin.wav", "oar.snd": "fx_oar.wav",
                    "net.snd": "fx_net.wav"})
