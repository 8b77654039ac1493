"""Grandfather's garden's sounds (make-demo-sounds.py adds them to its effects with `extend`): flowers plucked
from the bed as a group goes, the trowel striking a buried find, the rake drawn over the bed, the leaf basket
filling and tipped out, and the mole bolting along its runs under the bed."""


def extend(effects, scripts, sequence, tone, knock):
    # A group of flowers plucked: soft leafy snaps and a light rising note.
    effects["fx_pluck.wav"] = lambda: sequence([knock(900.0, 0.04, 201), knock(760.0, 0.04, 203),
                                                tone([(660.0, 0.3), (990.0, 0.15)], 0.25, 14.0)], 0.04)
    # The trowel striking a buried tin: a dull thud, then a tinny ring.
    effects["fx_dig.wav"] = lambda: sequence([knock(150.0, 0.12, 205),
                                              tone([(1320.0, 0.35), (1980.0, 0.2)], 0.4, 10.0)], 0.05)
    # The rake drawn over the soil: a run of gritty scratches.
    effects["fx_rake.wav"] = lambda: sequence([knock(420.0 + 40 * (k % 2), 0.06, 207 + k) for k in range(6)], 0.04)
    # The basket full of leaves: a long papery rustle of soft snaps.
    effects["fx_leaves.wav"] = lambda: sequence([knock(1200.0 + 90 * (k % 3), 0.05, 221 + k) for k in range(9)], 0.03)
    # The basket tipped over a piece: a hollow wicker thump, then the leaves sliding out.
    effects["fx_basket.wav"] = lambda: sequence([knock(240.0, 0.14, 231), knock(1100.0, 0.05, 233),
                                                 knock(1000.0, 0.05, 235)], 0.06)
    # The mole bolting along its runs: a rumble of low thuds running off and a squeak.
    effects["fx_mole.wav"] = lambda: sequence([knock(110.0 + 15 * k, 0.1, 241 + k) for k in range(5)] +
                                              [tone([(1760.0, 0.3), (2200.0, 0.15)], 0.12, 30.0)], 0.05)
    scripts.update({"garden_pluck.snd": "fx_pluck.wav", "garden_dig.snd": "fx_dig.wav",
                    "garden_rake.snd": "fx_rake.wav", "garden_leaves.snd": "fx_leaves.wav",
                    "garden_basket.snd": "fx_basket.wav", "garden_mole.snd": "fx_mole.wav"})
