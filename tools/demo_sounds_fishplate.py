"""The outer gallery's fish plate (make-demo-sounds.py adds it to its effects with `extend`): the plate's
brass catch letting go once its three rings bring the fish whole, and the plate swinging aside on its hinge."""


def extend(effects, scripts, sequence, tone, knock):
    # The catch's click, a small brass ring as the plate comes free, and the hinge's creak as it swings aside.
    effects["fx_fish_plate_open.wav"] = lambda: sequence(
        [knock(1500.0, 0.04, 731), tone([(1760.0, 0.2), (2640.0, 0.08)], 0.3, 9.0, seed=733),
         tone([(260.0, 0.12), (390.0, 0.05)], 0.35, 6.0, attack=0.05, noise_level=0.5, seed=735)], 0.05)
    scripts.update({"fish_plate_open.snd": "fx_fish_plate_open.wav"})
