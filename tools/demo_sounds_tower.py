"""The sounds of the lighthouse tower's acts: the clock room's gear, pendulum, chime, dial and strike, the
observatory's ball rack, dome shutter, star pictures, cap, map strips and lamps, the lamp room's pane. make-demo-sounds.py adds them to its effects
and scripts and writes them with the rest."""


def extend(effects, scripts, sequence, tone, knock):
    effects.update({
        # The back plate's gear turning a quarter: a quick ratchet.
        "fx_gear_turn.wav": lambda: sequence([knock(1500.0, 0.03, seed) for seed in range(61, 66)], 0.08),
        # The pendulum let go: its tick and tock, twice.
        "fx_pendulum.wav": lambda: sequence([knock(1100.0, 0.05, 67), knock(800.0, 0.05, 68)] * 2, 0.5),
        # A bell lifted off its hook: a faint jingle.
        "fx_chime_lift.wav": lambda: tone([(2093.0, 0.3), (3136.0, 0.15)], 0.3, 14.0),
        # A bell hung on a hook: a soft ding.
        "fx_chime_hang.wav": lambda: tone([(1568.0, 0.45), (3136.0, 0.12)], 0.6, 7.0),
        # The chime ringing: its three bells, high to low.
        "fx_chime.wav": lambda: sequence([tone([(f, 0.5), (f * 2.02, 0.15)], 1.2, 3.0) for f in (1318.5, 1046.5, 784.0)],
                                         0.35),
        # An hour window's numeral turned over: a small click.
        "fx_dial_click.wav": lambda: knock(1300.0, 0.05, 69),
        # The clock striking: three deep strokes of its bell.
        "fx_clock_strike.wav": lambda: sequence([tone([(196.0, 0.5), (392.0 * 1.18, 0.2), (588.0, 0.12)], 1.0, 2.6,
                                                       noise_level=0.08, seed=70)] * 3, 0.7),
        # A star picture rolling over: a brief whirr.
        "fx_star_roll.wav": lambda: sequence([knock(2000.0, 0.02, seed) for seed in range(71, 79)], 0.04),
        # The telescope's cap coming off: a hollow pop.
        "fx_telescope_cap.wav": lambda: sequence([knock(260.0, 0.08, 79), tone([(520.0, 0.4)], 0.25, 12.0)], 0.05),
        # A lamp of the star map lighting: a bright glassy note.
        "fx_lamp_on.wav": lambda: tone([(2637.0, 0.35), (3951.0, 0.12)], 0.4, 9.0),
        # The ball rack's row shifting and its ball rolling down to the bottom: a run of small ticks, then a knock.
        "fx_ball_roll.wav": lambda: sequence([knock(1700.0, 0.02, seed) for seed in range(81, 87)] +
                                             [knock(420.0, 0.09, 87)], 0.06),
        # The dome's shutter let go: a long low rumble of its leaves rolling aside.
        "fx_dome_open.wav": lambda: tone([(82.0, 0.6), (123.0, 0.3), (164.0, 0.1)], 1.6, 1.4, noise_level=0.25,
                                         seed=88),
        # A strip of the star map sliding in its slot: a soft wooden scrape.
        "fx_strip_slide.wav": lambda: tone([(330.0, 0.2)], 0.25, 10.0, noise_level=0.5, seed=89),
        # Two slices of the stained pane changing places: a clink of glass.
        "fx_glass_swap.wav": lambda: sequence([tone([(3520.0, 0.3), (4186.0, 0.1)], 0.2, 20.0),
                                               tone([(2960.0, 0.3)], 0.25, 18.0)], 0.06),
    })
    scripts.update({
        "gear_turn.snd": "fx_gear_turn.wav", "pendulum.snd": "fx_pendulum.wav", "chime_lift.snd": "fx_chime_lift.wav",
        "chime_hang.snd": "fx_chime_hang.wav", "chime.snd": "fx_chime.wav", "dial_click.snd": "fx_dial_click.wav",
        "clock_strike.snd": "fx_clock_strike.wav", "star_roll.snd": "fx_star_roll.wav",
        "telescope_cap.snd": "fx_telescope_cap.wav", "lamp_on.snd": "fx_lamp_on.wav", "glass_swap.snd": "fx_glass_swap.wav",
        "ball_roll.snd": "fx_ball_roll.wav", "dome_open.snd": "fx_dome_open.wav", "strip_slide.snd": "fx_strip_slide.wav",
    })
