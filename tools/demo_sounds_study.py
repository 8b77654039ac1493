"""The study's sounds (make-demo-sounds.py adds them to its effects with `extend`): a bound volume slid along
its shelf board into the next place."""


def extend(effects, scripts, sequence, tone, knock):
    # A book slid along a shelf: a soft leathery scrape of three small wooden knocks and a low thump at its stop.
    effects["fx_book_slide.wav"] = lambda: sequence([knock(300.0, 0.06, 121), knock(280.0, 0.06, 123),
                                                     knock(260.0, 0.06, 125), knock(150.0, 0.1, 127)], 0.04)
    scripts.update({"book_slide.snd": "fx_book_slide.wav"})
