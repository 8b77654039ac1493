"""The lamp room's storm grille and its word lock: the grille of iron bars behind the open gallery door, a
brass lock plate riveted across it with a row of little letter windows; brought up close, the lock's brass
plate with grandfather's riddle engraved in a cream cartouche and its letter tiles, each a brass drum face
that turns to its next letter at a click.
"""
import os

from demo_art_clockroom import BRASS, BRASS_DARK, IRON, IRON_DARK, OUTLINE, canvas, darker, lighter, shaded_box, \
    shaded_disc

GRILLE_SIZE = (120, 240)
CREAM = (236, 224, 190)


def door_grille():
    """The storm grille (120 x 240) in the open doorway: the night through its bars, a cross bar, and the brass
    lock plate with its letter windows at the height of a hand."""
    picture, draw = canvas(*GRILLE_SIZE)
    width, height = GRILLE_SIZE
    shaded_box(draw, (0, 0, width - 1, height - 1), IRON_DARK, bevel=3)
    draw.rectangle((8, 8, width - 9, height - 9), fill=(18, 24, 44, 200))
    for x in range(18, width - 8, 17):
        draw.rectangle((x - 3, 8, x + 3, height - 9), fill=IRON, outline=OUTLINE)
        draw.line([(x - 1, 10), (x - 1, height - 11)], fill=lighter(IRON), width=1)
    for y in (40, 200):
        shaded_box(draw, (8, y - 5, width - 9, y + 5), IRON, bevel=2)
    # The lock plate with its seven windows.
    shaded_box(draw, (10, 100, width - 11, 150), BRASS, radius=6, bevel=3)
    for k in range(7):
        x = 17 + k * 13
        draw.rectangle((x, 114, x + 9, 132), fill=darker(BRASS, 0.45), outline=OUTLINE)
        draw.line([(x + 2, 118), (x + 7, 118)], fill=CREAM, width=1)
    for x, y in ((15, 105), (width - 16, 105), (15, 145), (width - 16, 145)):
        shaded_disc(draw, (x, y), 3, BRASS, width=1)
    return picture


def riddle_plate():
    """The word lock up close (640 x 300): a brass plate with bevelled edges and rivets, the riddle's cream
    cartouche at the top and a dark recess under it where the letter tiles sit."""
    picture, draw = canvas(640, 300)
    shaded_box(draw, (0, 0, 639, 299), BRASS_DARK, radius=18, bevel=5)
    shaded_box(draw, (10, 10, 629, 289), BRASS, radius=14, bevel=4)
    draw.rounded_rectangle((40, 30, 599, 160), radius=12, fill=CREAM, outline=OUTLINE, width=2)
    draw.rounded_rectangle((46, 36, 593, 154), radius=9, outline=darker(CREAM, 0.8), width=1)
    draw.rounded_rectangle((48, 170, 591, 264), radius=8, fill=darker(BRASS, 0.35), outline=OUTLINE, width=2)
    draw.line([(52, 174), (587, 174)], fill=darker(BRASS, 0.2), width=3)
    for x in (24, 320, 615):
        for y in (24, 276):
            shaded_disc(draw, (x, y), 6, BRASS)
    return picture


def riddle_tile():
    """A letter tile (64 x 72): a brass drum face, lit from the top, with the hairlines where it turns."""
    picture, draw = canvas(64, 72)
    shaded_box(draw, (0, 0, 63, 71), BRASS, radius=8, bevel=4)
    draw.rounded_rectangle((6, 8, 57, 63), radius=5, fill=lighter(CREAM, 1.02), outline=darker(BRASS, 0.7), width=2)
    draw.line([(8, 12), (55, 12)], fill=(255, 255, 255), width=1)
    draw.line([(8, 59), (55, 59)], fill=darker(CREAM, 0.75), width=1)
    for y in (3, 67):
        draw.line([(10, y), (53, y)], fill=darker(BRASS, 0.6), width=1)
    return picture


RIDDLE_PICTURES = {
    "lamproom_door_grille.png": door_grille,
    "lamproom_riddle_plate.png": riddle_plate,
    "lamproom_riddle_tile.png": riddle_tile,
}


def write_art(folder):
    for name, draw in RIDDLE_PICTURES.items():
        draw().save(os.path.join(folder, name), optimize=True)
