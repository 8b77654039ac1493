"""The sounds of the cable puzzles: a plug pulled from its socket and pushed home, the attic's fuse box
humming as its lamp comes on, and the switchboard's bell ringing below the clock room. make-demo-sounds.py
adds them to its effects and scripts and writes them with the rest."""


def extend(effects, scripts, sequence, tone, knock):
    effects.update({
        # A plug pulled out of its socket: a short dry pop.
        "fx_plug_pull.wav": lambda: sequence([knock(700.0, 0.04, 141), knock(1100.0, 0.03, 143)], 0.02),
        # A plug pushed home: a metal click and its knock in the socket.
        "fx_plug_in.wav": lambda: sequence([knock(1400.0, 0.03, 145), knock(380.0, 0.09, 147)], 0.03),
        # The fuse box's circuit closing: a low hum swelling under a bright spark.
        "fx_fuse_hum.wav": lambda: sequence([knock(2400.0, 0.04, 149), tone([(100.0, 0.5), (200.0, 0.25)], 0.9, 2.0,
                                                                             attack=0.2)], 0.02),
        # A telephone bell ringing: a clapper beating its bell, twice over.
        "fx_bell_ring.wav": lambda: sequence([tone([(1250.0, 0.5), (2500.0 * 1.05, 0.2)], 0.06, 30.0,
                                                   noise_level=0.05, seed=151 + k) for k in range(16)], 0.05),
    })
    scripts.update({
        "plug_pull.snd": "fx_plug_pull.wav", "plug_in.snd": "fx_plug_in.wav", "fuse_hum.snd": "fx_fuse_hum.wav",
        "bell_ring.snd": "fx_bell_ring.wav",
    })
