"""The clock room's music box (make-demo-art.py calls `write(folder)`): grandfather's walnut music box on the
shelf, shut and with its lid up; the box seen from above as it opens over the room, its velvet bed and the
brass compass rose under its four bells, the cylinder and comb across its foot; and the four bells of the
rose's points, north the smallest and highest, west the largest and lowest.

Drawn with the clock room's helpers: every object filled, shaded from the top left and outlined.
"""
import math
import os

from demo_art_clockroom import BRASS, BRASS_DARK, IRON, OUTLINE, bell, canvas, darker, font, lighter, shaded_box, \
    shaded_disc

WALNUT = (104, 64, 36)
VELVET = (52, 30, 70)
# The bells' places on the board (clockroom.xml, MusicBoxTune's bells, their pivots at the bells' middles).
BELL_PLACES = {"n": (200, 96), "e": (304, 200), "s": (200, 304), "w": (96, 200)}
# The bells' widths: the smaller the bell, the higher its note.
BELL_WIDTHS = {"n": 50, "e": 58, "s": 66, "w": 74}


def rose(draw, centre, radius, colour):
    """A compass rose of eight points, the four main ones long, each point halved into a light and a dark
    side as if lit from the top left."""
    x, y = centre
    for k in range(8):
        angle = -math.pi / 2 + k * math.pi / 4
        length = radius if k % 2 == 0 else radius * 0.55
        half = radius * (0.16 if k % 2 == 0 else 0.12)
        tip = (x + length * math.cos(angle), y + length * math.sin(angle))
        left = (x + half * math.cos(angle - math.pi / 2), y + half * math.sin(angle - math.pi / 2))
        right = (x + half * math.cos(angle + math.pi / 2), y + half * math.sin(angle + math.pi / 2))
        draw.polygon([(x, y), left, tip], fill=lighter(colour, 1.2), outline=OUTLINE)
        draw.polygon([(x, y), tip, right], fill=darker(colour, 0.75), outline=OUTLINE)
    shaded_disc(draw, centre, max(4, radius // 8), BRASS)


def walnut_box(draw, box, lid_open):
    """The box from the front: a walnut chest on brass feet, its lid shut with the rose inlaid on its front,
    or raised on its hinge so that its velvet lining and the bells' brass shows."""
    left, top, right, bottom = box
    lid_bottom = top + (bottom - top) * 2 // 5
    for foot in (left + 6, right - 18):
        shaded_box(draw, (foot, bottom - 8, foot + 12, bottom - 1), BRASS, radius=2, bevel=1)
    shaded_box(draw, (left, lid_bottom, right, bottom - 6), WALNUT, radius=4, bevel=3)
    for y in range(lid_bottom + 8, bottom - 10, 6):
        draw.line([(left + 6, y), (right - 8, y + 1)], fill=darker(WALNUT, 0.8), width=1)
    if lid_open:
        # The lid raised behind the box, its lining towards the room, the bells' tops showing over the rim.
        shaded_box(draw, (left + 4, top - 2, right - 4, lid_bottom + 2), darker(WALNUT, 0.85), radius=4, bevel=2)
        draw.rounded_rectangle((left + 10, top + 4, right - 10, lid_bottom - 2), radius=3, fill=VELVET,
                               outline=OUTLINE)
        for k, x in enumerate(range(left + 22, right - 16, (right - left - 36) // 3)):
            shaded_disc(draw, (x, lid_bottom + 2), 6 + k, BRASS)
    else:
        shaded_box(draw, (left - 2, top + 6, right + 2, lid_bottom + 2), WALNUT, radius=5, bevel=3)
        rose(draw, ((left + right) // 2, (top + 6 + lid_bottom) // 2 + 1), (lid_bottom - top) // 2 + 1, BRASS)
    # The winding key on the box's side and the brass keyhole plate on its front.
    shaded_box(draw, (right - 2, lid_bottom + 10, right + 6, lid_bottom + 16), BRASS_DARK, bevel=1)
    draw.ellipse((right + 2, lid_bottom + 4, right + 12, lid_bottom + 22), fill=BRASS, outline=OUTLINE, width=2)
    cx = (left + right) // 2
    shaded_box(draw, (cx - 7, lid_bottom + 8, cx + 7, lid_bottom + 22), BRASS, radius=2, bevel=1)
    draw.ellipse((cx - 2, lid_bottom + 11, cx + 2, lid_bottom + 15), fill=OUTLINE)
    draw.line([(cx, lid_bottom + 15), (cx, lid_bottom + 19)], fill=OUTLINE, width=2)


def music_box(lid_open):
    picture, draw = canvas(96, 52)
    walnut_box(draw, (4, 4, 82, 52), lid_open)
    return picture


def board():
    """The open box from above (400 x 400): the walnut rim, the velvet bed, the brass plate with its rose
    reaching to the four bells' places and their letters, and across its foot the pinned cylinder and its
    comb that play the tune."""
    picture, draw = canvas(400, 400)
    shaded_box(draw, (4, 4, 396, 396), WALNUT, radius=18, bevel=8)
    for y in range(14, 390, 9):
        draw.arc((-300, y - 400, 700, y + 8), 80, 100, fill=darker(WALNUT, 0.82), width=1)
    draw.rounded_rectangle((24, 24, 376, 376), radius=10, fill=VELVET, outline=OUTLINE, width=3)
    for y in range(28, 372, 4):
        draw.line([(28, y), (372, y)], fill=lighter(VELVET, 1.08) if y % 8 else darker(VELVET, 0.9), width=1)
    # The brass plate, round, under the rose.
    shaded_disc(draw, (200, 200), 132, darker(BRASS, 0.9), width=3)
    draw.ellipse((80, 80, 320, 320), outline=BRASS_DARK, width=2)
    rose(draw, (200, 200), 120, BRASS)
    # A brass boss under each bell and the point's letter beside it.
    face = font(20, bold=True)
    letters = {"n": ("N", (246, 70)), "e": ("E", (330, 248)), "s": ("S", (154, 330)), "w": ("W", (70, 152))}
    for point, (x, y) in BELL_PLACES.items():
        shaded_disc(draw, (x, y), 30, darker(BRASS, 0.7))
        text, (tx, ty) = letters[point]
        draw.text((tx + 1, ty + 1), text, font=face, fill=OUTLINE, anchor="mm")
        draw.text((tx, ty), text, font=face, fill=(246, 226, 160), anchor="mm")
    # The cylinder with its pins and the steel comb over it, along the foot of the bed.
    shaded_box(draw, (60, 346, 340, 368), BRASS, radius=10, bevel=3)
    for k in range(24):
        x = 70 + k * 11
        draw.ellipse((x, 350 + (k * 7) % 12, x + 3, 353 + (k * 7) % 12), fill=lighter(BRASS, 1.5), outline=OUTLINE)
    shaded_box(draw, (70, 336, 330, 346), IRON, bevel=2)
    for k in range(13):
        x = 78 + k * 19
        draw.line([(x, 336), (x, 346)], fill=darker(IRON, 0.4), width=2)
    return picture


def music_bell(point):
    """A bell of the rose's point (80 x 80), hung from its little brass arch, its width by its note."""
    picture, draw = canvas(80, 80)
    width = BELL_WIDTHS[point]
    shaded_box(draw, (40 - width // 2 - 4, 2, 40 + width // 2 + 4, 8), BRASS_DARK, radius=2, bevel=1)
    bell(draw, (40 - width // 2, 4, 40 + width // 2, 78), lighter(BRASS, 1.05), [])
    return picture


PICTURES = {
    "clock_music_box.png": lambda: music_box(False),
    "clock_music_box_open.png": lambda: music_box(True),
    "clock_music_box_board.png": board,
}
for _point in BELL_PLACES:
    PICTURES["clock_music_bell_%s.png" % _point] = lambda point=_point: music_bell(point)


def write(folder):
    for name, draw in PICTURES.items():
        draw().save(os.path.join(folder, name), optimize=True)
