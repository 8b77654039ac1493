"""The clock room's gear pictures (make-demo-art.py calls `write(folder)`): the weight's ball track behind the
clock's gear, a brass plate with its groove, the gear whose slot must lie along the groove, the two turning
knobs and the steel ball; and the hands' gear train, an iron plate with three pins, the motor, the gear on the
hands, the loose gear for the empty pin and the shelf it lies on; and the little gearwork under the dial.

Drawn with the clock room's helpers: every object filled, shaded from the top left and outlined.
"""
import math
import os

from demo_art_clockroom import (BRASS, BRASS_DARK, IRON, IRON_DARK, OUTLINE, WOOD, canvas, darker, gear_shape,
                                lighter, shaded_box, shaded_disc)

# The track's points on the plate (clockroom.xml, WeightTrack): start, corner, the gear's gate, the end, a siding.
START, CORNER, GATE, END, SIDING = (60, 340), (200, 340), (200, 200), (340, 60), (340, 340)
STEEL = (170, 176, 186)


def star(draw, centre, radius, colour):
    x, y = centre
    points = []
    for i in range(10):
        r = radius if i % 2 == 0 else radius * 0.45
        a = -math.pi / 2 + i * math.pi / 5
        points.append((x + r * math.cos(a), y + r * math.sin(a)))
    draw.polygon(points, fill=colour, outline=OUTLINE)


def groove(draw, a, b, width=22):
    draw.line([a, b], fill=darker(BRASS, 0.35), width=width + 6)
    draw.line([a, b], fill=(38, 28, 16), width=width)
    for p in (a, b):
        r = width // 2
        draw.ellipse((p[0] - r, p[1] - r, p[0] + r, p[1] + r), fill=(38, 28, 16))


def track_board():
    picture, draw = canvas(400, 400)
    shaded_box(draw, (4, 4, 396, 396), BRASS, radius=18, bevel=6)
    for x, y in ((24, 24), (376, 24), (24, 376), (376, 376)):
        shaded_disc(draw, (x, y), 8, BRASS_DARK)
    for a, b in ((START, CORNER), (CORNER, GATE), (GATE, END), (CORNER, SIDING)):
        groove(draw, a, b)
    star(draw, END, 24, (226, 60, 40))
    # The siding ends at a stop.
    draw.rectangle((SIDING[0] + 8, SIDING[1] - 16, SIDING[0] + 16, SIDING[1] + 16), fill=IRON, outline=OUTLINE)
    return picture


def track_gear():
    picture, draw = canvas(130, 130)
    gear_shape(draw, (65, 65), 62, 52, 14, BRASS)
    # The slot across the gear: along the track's rise only after a quarter turn.
    draw.rectangle((8, 54, 122, 76), fill=(38, 28, 16), outline=OUTLINE)
    shaded_disc(draw, (65, 65), 9, lighter(BRASS, 1.1))
    return picture


def knob(left):
    picture, draw = canvas(64, 64)
    shaded_disc(draw, (32, 32), 28, IRON)
    shaded_disc(draw, (32, 32), 18, BRASS)
    # A curved arrow round the knob the way it turns the gear.
    start, end = (200, 340) if left else (-20, 120)
    draw.arc((10, 10, 54, 54), start=start, end=end, fill=(240, 230, 200), width=4)
    angle = math.radians(start if left else end)
    tip = (32 + 22 * math.cos(angle), 32 + 22 * math.sin(angle))
    direction = -1 if left else 1
    draw.polygon([tip, (tip[0] + 8 * direction, tip[1] - 6), (tip[0] + 6 * direction, tip[1] + 8)],
                 fill=(240, 230, 200), outline=OUTLINE)
    return picture


def ball():
    picture, draw = canvas(30, 30)
    shaded_disc(draw, (15, 15), 13, STEEL)
    return picture


# ---- The hands' gear train

def train_board():
    picture, draw = canvas(400, 400)
    shaded_box(draw, (4, 4, 396, 396), IRON, radius=14, bevel=6)
    for x, y in ((24, 24), (376, 24), (24, 376), (376, 376)):
        shaded_disc(draw, (x, y), 8, IRON_DARK)
    # The clock's face peeping over the hands' gear.
    draw.ellipse((250, 40, 350, 140), fill=(236, 226, 196), outline=OUTLINE, width=2)
    # The shelf the loose gear lies on.
    shaded_box(draw, (30, 262, 370, 388), WOOD, radius=6, bevel=5)
    for y in range(280, 380, 14):
        draw.line([(40, y), (360, y + 3)], fill=darker(WOOD, 0.8), width=1)
    return picture


def pin():
    picture, draw = canvas(26, 26)
    shaded_disc(draw, (13, 13), 11, BRASS_DARK)
    shaded_disc(draw, (13, 13), 5, lighter(BRASS, 1.1))
    return picture


def train_gear(colour, hands=False, spokes_rotation=0.0):
    picture, draw = canvas(116, 116)
    gear_shape(draw, (58, 58), 57, 49, 16, colour, rotation=spokes_rotation)
    if hands:
        # The clock's two hands fixed on the gear's arbor.
        draw.line([(58, 58), (58, 16)], fill=(20, 20, 24), width=6)
        draw.line([(58, 58), (88, 70)], fill=(20, 20, 24), width=8)
        shaded_disc(draw, (58, 58), 7, (20, 20, 24))
    return picture


def hands_work():
    picture, draw = canvas(120, 44)
    shaded_box(draw, (2, 4, 118, 42), BRASS_DARK, radius=8, bevel=3)
    for x in (30, 90):
        gear_shape(draw, (x, 23), 16, 12, 8, BRASS)
    draw.ellipse((54, 17, 66, 29), fill=(20, 16, 12), outline=OUTLINE)
    return picture


def write(folder):
    pictures = {
        "clock_track_board.png": track_board,
        "clock_track_gear.png": track_gear,
        "clock_track_knob_left.png": lambda: knob(True),
        "clock_track_knob_right.png": lambda: knob(False),
        "clock_track_ball.png": ball,
        "clock_train_board.png": train_board,
        "clock_train_pin.png": pin,
        "clock_train_motor.png": lambda: train_gear((150, 150, 160)),
        "clock_train_hands.png": lambda: train_gear(BRASS, hands=True),
        "clock_train_loose.png": lambda: train_gear((184, 120, 64), spokes_rotation=0.2),
        "clock_hands_work.png": hands_work,
    }
    for name, draw in pictures.items():
        draw().save(os.path.join(folder, name), optimize=True)
