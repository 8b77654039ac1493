"""The lamp room's pictures (the top of the lighthouse's stair): the room under its glazed lantern, the great
lamp, its red sector of glass, and the round stained pane whose six slices the player puts in order.
"""
import math
import os

from demo_art_clockroom import (BRASS, BRASS_DARK, IRON, OUTLINE, canvas, darker, font, gradient, lighter, planks,
                                shaded_box, shaded_disc, title)
from demo_art_observatory import night_sky


def lamproom_background():
    picture, draw = canvas(1024, 768, (0, 0, 0, 255))
    # The lantern's glazing all round: tall panes of night sky between iron mullions, the sea far below.
    night_sky(draw, (0, 0, 1024, 420), seed=13)
    gradient(draw, (0, 420, 1024, 520), (20, 36, 70), (10, 20, 44))
    for x in range(0, 1025, 146):
        shaded_box(draw, (x - 8, 0, x + 8, 520), IRON, bevel=2)
    shaded_box(draw, (0, 510, 1024, 540), IRON)
    planks(draw, (0, 540, 1024, 768), (100, 90, 80))
    # The stairwell going down, behind the back arrow.
    draw.polygon([(420, 636), (604, 636), (630, 768), (394, 768)], fill=(26, 20, 16), outline=OUTLINE)
    # The lamp's pedestal.
    shaded_box(draw, (560, 420, 800, 600), (110, 100, 90), radius=6)
    title(draw, "The Lamp Room")
    return picture


def great_lamp():
    """The great lamp (260 x 300): the lens's rings of glass around the burner, in a brass cage."""
    picture, draw = canvas(260, 300)
    shaded_box(draw, (20, 270, 240, 300), BRASS, radius=6)
    shaded_box(draw, (40, 0, 220, 24), BRASS, radius=6)
    for x in (40, 130, 218):
        draw.line([(x, 20), (x, 272)], fill=BRASS_DARK, width=6)
    draw.ellipse((30, 30, 230, 270), fill=(190, 220, 230, 160), outline=OUTLINE, width=3)
    for k in range(1, 6):
        draw.ellipse((30 + k * 14, 30 + k * 18, 230 - k * 14, 270 - k * 18), outline=(240, 250, 255, 200), width=2)
    shaded_disc(draw, (130, 150), 22, (240, 220, 150))
    return picture


def red_sector():
    """The red sector of glass (260 x 300) set before the lamp's lens once the pane is mended."""
    picture, draw = canvas(260, 300)
    draw.pieslice((30, 30, 230, 270), 200, 340, fill=(220, 30, 30, 150), outline=(120, 10, 10, 255), width=3)
    return picture


def stained_pane():
    """The round stained pane (240 x 240): six sectors of coloured glass round a golden sun, a red ray in the top
    sector, and a ship sailing across the lower ones, so that each slice shows where it belongs."""
    picture, draw = canvas(240, 240)
    colours = [(210, 40, 40), (230, 150, 40), (230, 210, 60), (60, 150, 70), (50, 100, 200), (120, 60, 160)]
    for i, colour in enumerate(colours):
        start = -90 + i * 60
        draw.pieslice((0, 0, 239, 239), start, start + 60, fill=colour, outline=OUTLINE, width=3)
        middle = math.radians(start + 30)
        for k in range(3):
            r = 40 + 25 * k
            x, y = 120 + r * math.cos(middle), 120 + r * math.sin(middle)
            draw.ellipse((x - 6 + k, y - 6 + k, x + 6 - k, y + 6 - k), fill=lighter(colour, 1.4))
        # The leading between the slices and a number of dots that counts round from the top.
        for d in range(i + 1):
            angle = math.radians(start + 12 + d * 8)
            draw.ellipse((120 + 104 * math.cos(angle) - 3, 120 + 104 * math.sin(angle) - 3,
                          120 + 104 * math.cos(angle) + 3, 120 + 104 * math.sin(angle) + 3), fill=(250, 250, 240))
    draw.polygon([(112, 0), (128, 0), (124, 80), (116, 80)], fill=(255, 90, 70), outline=OUTLINE)
    shaded_disc(draw, (120, 120), 30, (240, 200, 60))
    draw.ellipse((0, 0, 239, 239), outline=IRON, width=6)
    return picture


def pane_frame():
    """The iron ring (280 x 280) the stained pane is set in, on its wall bracket."""
    picture, draw = canvas(280, 280)
    draw.ellipse((0, 0, 279, 279), fill=IRON, outline=OUTLINE, width=3)
    draw.ellipse((16, 16, 263, 263), fill=(20, 20, 24), outline=darker(IRON), width=2)
    for k in range(8):
        angle = k * math.pi / 4
        x, y = 140 + 131 * math.cos(angle), 140 + 131 * math.sin(angle)
        shaded_disc(draw, (x, y), 5, BRASS)
    return picture


def white():
    """The plain white picture a pane's slice shows before the pane's own picture is put on it."""
    picture, _ = canvas(8, 8, (255, 255, 255, 255))
    return picture


LAMPROOM_PICTURES = {
    "whiteTex.png": white,
    "lamproom_background.png": lamproom_background,
    "great_lamp.png": great_lamp,
    "great_lamp_red.png": red_sector,
    "stained_pane.png": stained_pane,
    "stained_pane_frame.png": pane_frame,
}


def write_lamproom_art(folder):
    for name, draw in LAMPROOM_PICTURES.items():
        draw().save(os.path.join(folder, name), optimize=True)
