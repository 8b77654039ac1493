"""The workshop's sounds for its lever catch and grandfather's strongbox (make-demo-sounds.py adds them to its
effects with `extend`): the tray's ball picked and rolled, the catch's bolt rattling and letting go, the picklock lifted off
its hook, seated in the keyhole and turned, and the strongbox's lock giving; the junk drawer's pieces lifted and
set down, a carving of the cupboard's door pressed in and the cupboard swinging open."""


def extend(effects, scripts, sequence, tone, knock):
    effects.update({
        # The steel ball touched in its brass tray: one small bright tick.
        "fx_tray_tick.wav": lambda: tone([(2600.0, 0.3), (5200.0, 0.1)], 0.08, 60.0),
        # The ball rolling down the groove: a run of soft metal taps, quickening, and the drop into the cup.
        "fx_tray_roll.wav": lambda: sequence([knock(900.0 + 40 * k, 0.05, 201 + k) for k in range(6)] +
                                             [tone([(620.0, 0.5), (1240.0, 0.2)], 0.3, 14.0)], 0.06),
        # The lever pulled against its catch: the bolt rattling in its staple.
        "fx_catch_rattle.wav": lambda: sequence([knock(1100.0, 0.04, 207), knock(950.0, 0.04, 209),
                                                 knock(1100.0, 0.04, 207)], 0.05),
        # The catch's bolt sliding back and the lever's rod springing free.
        "fx_catch_release.wav": lambda: sequence([knock(700.0, 0.06, 211), knock(520.0, 0.06, 213),
                                                  tone([(180.0, 0.6), (360.0, 0.2)], 0.35, 10.0)], 0.07),
        # The picklock's ring lifted off the hook: a light jingle.
        "fx_picklock_lift.wav": lambda: sequence([tone([(3100.0, 0.3)], 0.1, 40.0),
                                                  tone([(3700.0, 0.25)], 0.12, 38.0)], 0.04),
        # The pick slid into the keyhole: a scrape of steel on brass and a seat.
        "fx_picklock_seat.wav": lambda: sequence([knock(1500.0, 0.04, 221), knock(1300.0, 0.04, 223),
                                                  knock(600.0, 0.08, 225)], 0.05),
        # The pick turned against the wards: three clicks.
        "fx_picklock_turn.wav": lambda: sequence([knock(1900.0, 0.035, 231), knock(1750.0, 0.035, 233),
                                                  knock(1600.0, 0.035, 235)], 0.09),
        # The strongbox's bolt drawn and its iron lid lifting.
        "fx_strongbox_open.wav": lambda: sequence([knock(420.0, 0.1, 241), tone([(150.0, 0.6), (300.0, 0.3)],
                                                                                 0.5, 6.0, noise_level=0.2)], 0.12),
        # A piece of junk lifted out of the drawer: a dull wooden knock and a tin's rattle.
        "fx_junk_lift.wav": lambda: sequence([knock(520.0, 0.05, 251), knock(1400.0, 0.03, 253)], 0.04),
        # A piece set down on the drawer's boards.
        "fx_junk_drop.wav": lambda: sequence([knock(380.0, 0.07, 255)], 0.05),
        # A carving pressed into the cupboard's door: a soft wooden click as it sinks.
        "fx_carving_press.wav": lambda: sequence([knock(880.0, 0.04, 261), knock(640.0, 0.05, 263)], 0.05),
        # The cupboard's catch letting go and its door creaking open on its hinges.
        "fx_workshop_cupboard_open.wav": lambda: sequence([knock(760.0, 0.05, 265),
                                                           tone([(210.0, 0.5), (330.0, 0.3), (470.0, 0.15)], 0.45,
                                                                7.0, noise_level=0.25)], 0.08),
    })
    scripts.update({
        "tray_tick.snd": "fx_tray_tick.wav", "tray_roll.snd": "fx_tray_roll.wav",
        "catch_rattle.snd": "fx_catch_rattle.wav",
        "catch_release.snd": "fx_catch_release.wav", "picklock_lift.snd": "fx_picklock_lift.wav",
        "picklock_seat.snd": "fx_picklock_seat.wav", "picklock_turn.snd": "fx_picklock_turn.wav",
        "strongbox_open.snd": "fx_strongbox_open.wav",
        "junk_lift.snd": "fx_junk_lift.wav", "junk_drop.snd": "fx_junk_drop.wav",
        "carving_press.snd": "fx_carving_press.wav", "workshop_cupboard_open.snd": "fx_workshop_cupboard_open.wav",
    })
