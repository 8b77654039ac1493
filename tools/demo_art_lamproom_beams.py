"""The lamp room's light beams: grandfather's aiming board for the great lamp's light, an iron-framed slate
with a brass lamp at its left, two silvered mirrors on brass pivots, a stone pillar in the way and a disc of
clear glass the light must reach (drawn pale, tinted red by the game once the light falls on it); the glow of
the great lamp once its light is aimed, and the lamp's lens as the place to click.
"""
import os

from demo_art_clockroom import OUTLINE, canvas, darker, lighter, shaded_box, shaded_disc

IRON = (70, 72, 78)
SLATE = (48, 56, 66)
BRASS = (190, 150, 70)
SILVER = (200, 210, 220)
STONE = (150, 140, 125)


def beams_frame():
    """The board's iron frame (500 x 400) with rivets, open in the middle where the slate lies."""
    picture, draw = canvas(500, 400)
    shaded_box(draw, (0, 0, 499, 399), IRON, radius=14, bevel=5)
    draw.rounded_rectangle((16, 16, 483, 383), radius=6, fill=darker(IRON, 0.5), outline=OUTLINE, width=2)
    for x in (8, 250, 491):
        for y in (8, 200, 391):
            shaded_disc(draw, (x, y), 5, lighter(IRON))
    return picture


def beams_board():
    """The slate (460 x 360) with faint chalk lines of grandfather's sketch of the light's way."""
    picture, draw = canvas(460, 360)
    draw.rectangle((0, 0, 459, 359), fill=SLATE + (255,))
    for y in range(0, 360, 24):
        draw.line([(0, y), (459, y + 6)], fill=lighter(SLATE, 1.15), width=1)
    chalk = (220, 220, 210, 90)
    draw.line([(50, 90), (230, 90)], fill=chalk, width=2)
    draw.line([(230, 90), (230, 270)], fill=chalk, width=2)
    draw.line([(230, 270), (400, 270)], fill=chalk, width=2)
    draw.rectangle((0, 0, 459, 359), outline=OUTLINE, width=3)
    return picture


def beams_lamp():
    """The brass lamp (40 x 40) that sends the light, its glass facing right."""
    picture, draw = canvas(40, 40)
    shaded_box(draw, (2, 6, 26, 34), BRASS, radius=5)
    draw.polygon([(24, 10), (38, 4), (38, 36), (24, 30)], fill=(250, 245, 200), outline=OUTLINE)
    draw.line([(28, 12), (34, 9)], fill=(255, 255, 255), width=2)
    shaded_disc(draw, (14, 20), 6, (250, 230, 150))
    return picture


def beams_mirror():
    """A mirror (12 x 60): a strip of silvered glass in a brass rim, a highlight down its face."""
    picture, draw = canvas(12, 60)
    draw.rounded_rectangle((0, 0, 11, 59), radius=3, fill=BRASS, outline=OUTLINE, width=1)
    draw.rectangle((3, 3, 8, 56), fill=SILVER)
    draw.line([(4, 5), (4, 54)], fill=(255, 255, 255), width=1)
    draw.line([(8, 5), (8, 54)], fill=darker(SILVER, 0.75), width=1)
    return picture


def beams_pillar():
    """The stone pillar (40 x 40) that stands in the light's way, seen from above."""
    picture, draw = canvas(40, 40)
    shaded_box(draw, (0, 0, 39, 39), STONE, radius=4, bevel=4)
    draw.line([(8, 14), (30, 12)], fill=darker(STONE, 0.7), width=2)
    draw.line([(10, 27), (26, 29)], fill=darker(STONE, 0.7), width=2)
    return picture


def beams_target():
    """The disc of clear glass (40 x 40) that takes the light, pale and white so that the game tints it."""
    picture, draw = canvas(40, 40)
    draw.ellipse((0, 0, 39, 39), fill=(150, 150, 150), outline=OUTLINE, width=2)
    draw.ellipse((4, 4, 35, 35), fill=(245, 245, 245))
    draw.ellipse((9, 8, 20, 16), fill=(255, 255, 255))
    draw.arc((6, 6, 33, 33), 20, 160, fill=(200, 200, 200), width=2)
    return picture


def great_lamp_lit():
    """The great lamp's glow (260 x 300) once its light is aimed: warm rings round the lens and rays out."""
    picture, draw = canvas(260, 300)
    for k in range(8, 0, -1):
        alpha = int(24 + 18 * (8 - k))
        draw.ellipse((130 - 14 * k, 150 - 16 * k, 130 + 14 * k, 150 + 16 * k), fill=(255, 235, 160, alpha))
    for x, y in ((0, 150), (260, 150), (130, 0), (20, 40), (240, 40), (20, 260), (240, 260)):
        draw.line([(130, 150), (x, y)], fill=(255, 245, 200, 140), width=6)
    shaded_disc(draw, (130, 150), 26, (255, 240, 180))
    return picture


def lamp_lens():
    """The lamp's lens as the place to click (170 x 170): a faint brass ring over the glass."""
    picture, draw = canvas(170, 170)
    draw.ellipse((4, 4, 165, 165), outline=BRASS + (160,), width=4)
    draw.ellipse((10, 10, 159, 159), outline=(255, 255, 255, 60), width=2)
    return picture


BEAMS_PICTURES = {
    "lamproom_beams_frame.png": beams_frame,
    "lamproom_beams_board.png": beams_board,
    "lamproom_beams_lamp.png": beams_lamp,
    "lamproom_beams_mirror.png": beams_mirror,
    "lamproom_beams_pillar.png": beams_pillar,
    "lamproom_beams_target.png": beams_target,
    "great_lamp_lit.png": great_lamp_lit,
    "lamproom_lamp_lens.png": lamp_lens,
}


def write_art(folder):
    for name, draw in BEAMS_PICTURES.items():
        draw().save(os.path.join(folder, name), optimize=True)
