"""The observatory's little door's bolt gearwork (make-demo-art.py calls `write(folder)`): an iron plate
under the door's lid with three pins in a row, the star map's steel drive gear on the left one, the bolt's
brass gear with its toothed rack on the right one, the middle pin empty; below them a wooden tray with two
loose gears, a big copper one that reaches both and a small one that does not.

Drawn with the clock room's helpers: every object filled, shaded from the top left and outlined.
"""
import os

from demo_art_clockroom import (BRASS, BRASS_DARK, IRON, IRON_DARK, OUTLINE, WOOD, canvas, darker, gear_shape,
                                lighter, shaded_box, shaded_disc)

STEEL = (150, 156, 168)
COPPER = (184, 110, 64)


def board():
    picture, draw = canvas(400, 400)
    shaded_box(draw, (4, 4, 396, 396), IRON, radius=14, bevel=6)
    for x, y in ((24, 24), (376, 24), (24, 376), (376, 376)):
        shaded_disc(draw, (x, y), 8, IRON_DARK)
    # The bolt's rod running from under the bolt's gear out to the door's edge on the right.
    shaded_box(draw, (300, 40, 392, 66), STEEL, radius=6, bevel=3)
    for x in range(306, 386, 10):
        draw.line([(x, 66), (x + 4, 72)], fill=IRON_DARK, width=3)
    # A star engraved over the drive pin: the map's light turns it.
    draw.polygon([(80, 30), (86, 46), (102, 46), (89, 56), (94, 72), (80, 62), (66, 72), (71, 56), (58, 46),
                  (74, 46)], fill=lighter(BRASS, 1.1), outline=OUTLINE)
    # The tray the loose gears lie in.
    shaded_box(draw, (20, 236, 380, 388), WOOD, radius=8, bevel=5)
    shaded_box(draw, (34, 250, 366, 374), darker(WOOD, 0.75), radius=6, bevel=3)
    for y in range(262, 372, 14):
        draw.line([(40, y), (360, y + 3)], fill=darker(WOOD, 0.55), width=1)
    return picture


def pin():
    picture, draw = canvas(26, 26)
    shaded_disc(draw, (13, 13), 11, BRASS_DARK)
    shaded_disc(draw, (13, 13), 5, lighter(BRASS, 1.1))
    return picture


def gear(size, colour, teeth, spokes_rotation=0.0, star=False):
    picture, draw = canvas(size, size)
    c = size // 2
    gear_shape(draw, (c, c), c - 1, int(c * 0.84), teeth, colour, rotation=spokes_rotation)
    if star:
        r = c * 0.35
        points = []
        import math
        for i in range(10):
            k = r if i % 2 == 0 else r * 0.45
            a = -math.pi / 2 + i * math.pi / 5
            points.append((c + k * math.cos(a), c + k * math.sin(a)))
        draw.polygon(points, fill=(236, 222, 150), outline=OUTLINE)
    return picture


def write(folder):
    pictures = {
        "observatory_bolt_board.png": board,
        "observatory_bolt_pin.png": pin,
        "observatory_bolt_drive.png": lambda: gear(116, STEEL, 16, star=True),
        "observatory_bolt_gear.png": lambda: gear(116, BRASS, 16, spokes_rotation=0.1),
        "observatory_bolt_big.png": lambda: gear(116, COPPER, 16, spokes_rotation=0.2),
        "observatory_bolt_small.png": lambda: gear(80, lighter(COPPER, 1.15), 11, spokes_rotation=0.3),
    }
    for name, draw in pictures.items():
        draw().save(os.path.join(folder, name), optimize=True)
