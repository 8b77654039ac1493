"""Grandfather's garden's sounds (make-demo-sounds.py adds them to its effects with `extend`): flowers plucked
from the bed as a group goes, the trowel striking a buried find, and the rake drawn over the bed."""


def extend(effects, scripts, sequence, tone, knock):
    # A group of flowers plucked: soft leafy snaps and a light rising note.
    effects["fx_pluck.wav"] = lambda: sequence([knock(900.0, 0.04, 201), knock(760.0, 0.04, 203),
                                                tone([(660.0, 0.3), (990.0, 0.15)], 0.25, 14.0)], 0.04)
    # The trowel striking a buried tin: a dull thud, then a tinny ring.
    effects["fx_dig.wav"] = lambda: sequence([knock(150.0, 0.12, 205),
                                              tone([(1320.0, 0.35), (1980.0, 0.2)], 0.4, 10.0)], 0.05)
    # The rake drawn over the soil: a run of gritty scratches.
    effects["fx_rake.wav"] = lambda: sequence([knock(420.0 + 40 * (k % 2), 0.06, 207 + k) for k in range(6)], 0.04)
    scripts.update({"garden_pluck.snd": "fx_pluck.wav", "garden_dig.snd": "fx_dig.wav",
                    "garden_rake.snd": "fx_rake.wav"})
