"""The lamp room's sounds (make-demo-sounds.py adds them to its effects with `extend`): a brass letter of the
storm grille's word lock turning over, the lock's plate swung up to the eye, a battery cell clicked into its
clip on grandfather's shelf, and the spark that jumps once both links of the shelf are lit."""


def extend(effects, scripts, sequence, tone, knock):
    # A letter of the word lock turning: a small brass tick and its ring, its own sound so that a run of
    # quick clicks never piles up copies of the shared click.
    effects["fx_riddle_letter.wav"] = lambda: sequence([knock(1300.0, 0.03, 131), tone([(2900.0, 0.2)], 0.12, 40.0)],
                                                       0.01)
    # The lock's brass plate lifted on its hinge: a low scrape and a clack.
    effects["fx_riddle_plate.wav"] = lambda: sequence([tone([(240.0, 0.1)], 0.25, 9.0, attack=0.05, noise_level=0.7,
                                                            seed=133), knock(700.0, 0.06, 135)], 0.2)
    # A cell pressed into its spring clip: a metallic snap.
    effects["fx_battery_cell.wav"] = lambda: sequence([knock(1700.0, 0.025, 137), knock(900.0, 0.04, 139)], 0.02)
    # The spark across the shelf's terminals: a crackle of noise over a high buzz.
    effects["fx_spark.wav"] = lambda: sequence([tone([(3100.0, 0.15), (5200.0, 0.1)], 0.08, 30.0, noise_level=0.9,
                                                     seed=141 + k) for k in range(4)], 0.05)
    scripts.update({"riddle_letter.snd": "fx_riddle_letter.wav", "riddle_plate.snd": "fx_riddle_plate.wav",
                    "battery_cell.snd": "fx_battery_cell.wav", "spark.snd": "fx_spark.wav"})
