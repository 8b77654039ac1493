"""The observatory's code machine (make-demo-art.py calls `write(folder)`): the little machine on its shelf
in the room; its close-up's frame, with the plate of the word to print, the paper strip the hammers print on,
the beds of the two key rows and the lever's slot; its round type keys, letters and numbers; the two loose
type keys the player finds; the lever, up and pulled; and grandfather's star chart that its drawer gives.

Drawn with Pillow: every object is filled, shaded from the top left and outlined.
"""
import os

from demo_art_clockroom import (BRASS, BRASS_DARK, IRON, IRON_DARK, OUTLINE, WOOD, canvas, darker, font,
                                lighter, shaded_box, shaded_disc)
from demo_art_observatory import CONSTELLATIONS, NIGHT, STAR, star

# observatory.xml: "TypeMachine" at (80, 66), 150 x 80; the close-up's frame at (132, 120), 760 x 460;
# print position p's label, letter key and number key at x = 196 + 72 p, y = 200, 280 and 370, each 56 x 56;
# the lever at (790, 250), 64 x 180; the star chart at (60, 466), 270 x 78.
FRAME = (132, 120)
FRAME_SIZE = (760, 460)
KEY = 56
COLUMN = 72
FIRST_X = 196
ROWS_Y = {"paper": 200, "letters": 280, "numbers": 370}
LEVER_BOX = (790, 250, 64, 180)
PAPER = (236, 226, 196)
INK = (46, 30, 20)
KEY_CHARACTERS = "loacsr012"


def in_frame(x, y):
    return x - FRAME[0], y - FRAME[1]


def type_key(character, size=KEY):
    """A round typewriter key: a black enamel cap in a brass ring, its character in white."""
    picture, draw = canvas(size, size)
    middle = size // 2
    shaded_disc(draw, (middle, middle), middle - 2, BRASS)
    shaded_disc(draw, (middle, middle), middle - 7, (40, 36, 34), outline=BRASS_DARK)
    draw.ellipse((middle - middle // 2, 10, middle, 10 + middle // 3), fill=(90, 86, 82))
    draw.text((middle, middle + 1), character.upper(), font=font(int(size * 0.5), bold=True),
              fill=(244, 238, 222), anchor="mm")
    return picture


def loose_key(character):
    """A type key come off its lever: the cap with a bent brass stem below it, lying on its side."""
    picture, draw = canvas(36, 36)
    draw.polygon([(20, 22), (34, 30), (32, 34), (18, 26)], fill=BRASS, outline=OUTLINE)
    shaded_disc(draw, (15, 15), 13, BRASS)
    shaded_disc(draw, (15, 15), 10, (40, 36, 34), outline=BRASS_DARK)
    draw.text((15, 16), character.upper(), font=font(14, bold=True), fill=(244, 238, 222), anchor="mm")
    return picture


def type_machine():
    """The little machine on its shelf: an iron case edged in brass, its paper roll on top, two rows of black
    keys with the upper row's two gaps where the type keys belong, and its lever at the right."""
    width, height = 150, 80
    picture, draw = canvas(width, height)
    # The shelf and its brackets.
    shaded_box(draw, (0, 66, width - 1, 76), WOOD, bevel=2)
    for x in (14, width - 26):
        draw.polygon([(x, 76), (x + 12, 76), (x, 80)], fill=darker(WOOD), outline=OUTLINE)
    # The case and the paper roll.
    shaded_box(draw, (6, 14, 124, 66), IRON, radius=6, bevel=3)
    draw.rectangle((9, 14, 121, 19), fill=BRASS, outline=OUTLINE)
    shaded_box(draw, (20, 2, 100, 16), PAPER, radius=5, bevel=2)
    for row, y in enumerate((32, 50)):
        for k in range(8):
            x = 18 + k * 13
            if row == 0 and k in (2, 6):
                draw.ellipse((x - 3, y - 3, x + 3, y + 3), fill=IRON_DARK, outline=OUTLINE)
            else:
                shaded_disc(draw, (x, y), 5, (40, 36, 34), outline=BRASS_DARK, width=1)
    # The lever.
    draw.line([(132, 60), (140, 14)], fill=OUTLINE, width=6)
    draw.line([(132, 60), (140, 14)], fill=BRASS, width=3)
    shaded_disc(draw, (140, 12), 6, (178, 44, 32))
    shaded_box(draw, (124, 54, 144, 66), BRASS, bevel=2)
    return picture


def frame():
    """The close-up: the machine's brass-bound case, its plate, the paper strip and the two key beds."""
    picture, draw = canvas(*FRAME_SIZE)
    width, height = FRAME_SIZE
    shaded_box(draw, (0, 0, width - 1, height - 1), darker(WOOD, 0.8), radius=14, bevel=6)
    shaded_box(draw, (14, 14, width - 15, height - 15), IRON, radius=10, bevel=5)
    # The plate: the word the machine is to print.
    shaded_box(draw, (180, 22, 520, 66), BRASS, radius=6, bevel=3)
    draw.text((350, 45), "POLESTAR", font=font(30, bold=True), fill=darker(BRASS_DARK, 0.7), anchor="mm")
    for x in (192, 508):
        shaded_disc(draw, (x, 44), 5, lighter(BRASS))
    # The paper strip under the hammers.
    left = FIRST_X - FRAME[0] - 10
    right = FIRST_X - FRAME[0] + 7 * COLUMN + KEY + 10
    _, paper_top = in_frame(0, ROWS_Y["paper"])
    shaded_box(draw, (left, paper_top - 4, right, paper_top + KEY + 4), PAPER, bevel=2)
    for p in range(8):
        x = FIRST_X - FRAME[0] + p * COLUMN
        draw.line([(x + 8, paper_top + KEY - 6), (x + KEY - 8, paper_top + KEY - 6)], fill=(200, 188, 160), width=1)
    # The beds of the two key rows, each key on its brass lever.
    for row in ("letters", "numbers"):
        _, y = in_frame(0, ROWS_Y[row])
        shaded_box(draw, (left, y - 8, right, y + KEY + 8), darker(IRON, 0.75), radius=8, bevel=3)
        for p in range(8):
            x = FIRST_X - FRAME[0] + p * COLUMN + KEY // 2
            draw.line([(x, y + KEY // 2), (x, y - 8)], fill=BRASS_DARK, width=3)
            draw.ellipse((x - KEY // 2 + 4, y + 4, x + KEY // 2 - 4, y + KEY - 4), outline=darker(IRON, 0.5), width=2)
    draw.text((left - 6, in_frame(0, ROWS_Y["letters"])[1] + KEY // 2), "A", font=font(18, bold=True),
              fill=BRASS, anchor="rm")
    draw.text((left - 6, in_frame(0, ROWS_Y["numbers"])[1] + KEY // 2), "1", font=font(18, bold=True),
              fill=BRASS, anchor="rm")
    # The lever's slot.
    lx, ly = in_frame(LEVER_BOX[0], LEVER_BOX[1])
    shaded_box(draw, (lx + 20, ly, lx + 44, ly + LEVER_BOX[3]), IRON_DARK, radius=6, bevel=2)
    # The drawer under the rows, where the chart lies.
    shaded_box(draw, (200, 446 - 40, 560, 446 - 4), darker(WOOD, 0.9), radius=4, bevel=3)
    shaded_box(draw, (350, 446 - 28, 410, 446 - 16), BRASS, radius=3, bevel=2)
    return picture


def lever(pulled):
    """The machine's lever: a brass arm with a red knob, up or pulled down."""
    width, height = LEVER_BOX[2], LEVER_BOX[3]
    picture, draw = canvas(width, height)
    pivot = (width // 2, height - 30)
    knob = (width // 2, 80 if pulled else 18)
    draw.line([pivot, knob], fill=OUTLINE, width=12)
    draw.line([pivot, knob], fill=BRASS, width=8)
    shaded_disc(draw, knob, 15, (178, 44, 32))
    shaded_disc(draw, pivot, 14, BRASS)
    shaded_disc(draw, pivot, 5, BRASS_DARK)
    return picture


def star_chart():
    """Grandfather's star chart: a parchment of two constellations with an arrow from the first to the
    second, the Plough and then the Swan, named below them."""
    width, height = 270, 78
    picture, draw = canvas(width, height)
    shaded_box(draw, (0, 0, width - 1, height - 1), (232, 216, 176), bevel=2)
    for left, name in ((10, "plough"), (160, "swan")):
        draw.rectangle((left, 6, left + 100, 56), fill=NIGHT, outline=OUTLINE)
        stars, lines = CONSTELLATIONS[name]
        scaled = [(left + 4 + x * 92 / 128, 8 + y * 46 / 128) for x, y in stars]
        for a, b in lines:
            draw.line([scaled[a], scaled[b]], fill=(170, 180, 230), width=1)
        for x, y in scaled:
            star(draw, x, y, 1.5, STAR)
    draw.line([(116, 31), (152, 31)], fill=INK, width=3)
    draw.polygon([(152, 25), (158, 31), (152, 37)], fill=INK)
    face = font(12, bold=True)
    draw.text((60, 67), "1. the Plough", font=face, fill=INK, anchor="mm")
    draw.text((210, 67), "2. the Swan", font=face, fill=INK, anchor="mm")
    return picture


PICTURES = {
    "obs_type_machine.png": type_machine,
    "obs_type_frame.png": frame,
    "obs_type_lever_up.png": lambda: lever(False),
    "obs_type_lever_down.png": lambda: lever(True),
    "obs_star_chart.png": star_chart,
    "obs_type_item_l.png": lambda: loose_key("l"),
    "obs_type_item_a.png": lambda: loose_key("a"),
}
PICTURES.update({"obs_type_key_%s.png" % c: (lambda c=c: type_key(c)) for c in KEY_CHARACTERS})


def write(folder):
    for name, draw in PICTURES.items():
        draw().save(os.path.join(folder, name), optimize=True)
