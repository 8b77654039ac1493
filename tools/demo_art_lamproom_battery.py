"""The lamp room's battery shelf: grandfather's oak shelf hung on the glazing bars above the stained pane, two
brass links on it, each with two spring clips for battery cells, a glass bulb and a little window for the sum
the link's cells make, the number it wants engraved on its plate; the four cells hidden about the room, each
a squat cylinder with a brass cap, a coloured band and its number; the bulb lit.
"""
import os

from demo_art_clockroom import BRASS, BRASS_DARK, OUTLINE, WOOD, canvas, darker, font, lighter, shaded_box, \
    shaded_disc

CELL_COLOURS = {1: (230, 200, 80), 4: (90, 170, 90), 2: (220, 110, 60), 5: (90, 130, 220)}


def battery_shelf():
    """The oak shelf (280 x 102): a plank with its grain, two iron brackets clamped to the glazing bars and a
    copper wire running between the links' terminals."""
    picture, draw = canvas(280, 102)
    for x in (20, 258):
        draw.polygon([(x - 6, 0), (x + 6, 0), (x + 6, 92), (x - 6, 92)], fill=(60, 60, 66), outline=OUTLINE)
    shaded_box(draw, (0, 84, 279, 101), WOOD, radius=3, bevel=3)
    for y in (89, 95):
        draw.line([(6, y), (272, y + 1)], fill=darker(WOOD, 0.75), width=1)
    draw.line([(132, 40), (150, 40)], fill=(200, 120, 60), width=3)
    draw.line([(132, 40), (150, 40)], fill=OUTLINE, width=1)
    return picture


def battery_link(want):
    """A link's brass plate (126 x 86): the recesses of its two clips, the bulb's socket, the sum's dark window
    and the number it wants engraved in the corner."""
    picture, draw = canvas(126, 86)
    shaded_box(draw, (0, 0, 125, 85), BRASS, radius=8, bevel=3)
    for x in (8, 46):
        draw.rounded_rectangle((x - 2, 14, x + 35, 76), radius=4, fill=darker(BRASS, 0.5), outline=OUTLINE)
    shaded_disc(draw, (103, 25), 14, (120, 120, 128))
    draw.rounded_rectangle((84, 46, 121, 79), radius=4, fill=(30, 24, 18), outline=OUTLINE, width=2)
    draw.text((5, -2), "%d" % want, font=font(16, bold=True), fill=BRASS_DARK)
    return picture


def cell_clip():
    """A spring clip (34 x 58), pale so that the game tints it with its cell's colour: two brass tongues and
    a copper contact at the top."""
    picture, draw = canvas(34, 58)
    draw.rounded_rectangle((2, 0, 31, 57), radius=5, fill=(235, 235, 230, 120), outline=OUTLINE, width=2)
    draw.rectangle((12, 0, 21, 5), fill=(220, 140, 80), outline=OUTLINE)
    for x in (3, 27):
        draw.line([(x, 10), (x, 48)], fill=(250, 250, 245), width=3)
    return picture


def cell(value):
    """A battery cell (24 x 40): a shaded cylinder with a brass cap and base, its band in the cell's colour and
    its number on the band."""
    picture, draw = canvas(24, 40)
    colour = CELL_COLOURS[value]
    draw.rounded_rectangle((2, 4, 21, 37), radius=4, fill=(50, 50, 56), outline=OUTLINE, width=1)
    draw.rectangle((3, 12, 20, 30), fill=colour)
    draw.line([(5, 12), (5, 30)], fill=lighter(colour), width=2)
    draw.line([(18, 12), (18, 30)], fill=darker(colour), width=2)
    draw.rectangle((8, 0, 15, 4), fill=BRASS, outline=OUTLINE)
    draw.rectangle((3, 35, 20, 38), fill=darker(BRASS, 0.8))
    draw.text((7, 12), "%d" % value, font=font(13, bold=True), fill=OUTLINE)
    return picture


def bulb_lit():
    """The link's bulb lit (30 x 30): a warm glow round a bright filament."""
    picture, draw = canvas(30, 30)
    for k in range(7, 0, -1):
        draw.ellipse((15 - 2 * k, 15 - 2 * k, 15 + 2 * k, 15 + 2 * k), fill=(255, 230, 140, 40 + 25 * (7 - k)))
    draw.ellipse((8, 8, 22, 22), fill=(255, 250, 210), outline=(200, 160, 60), width=1)
    draw.line([(11, 16), (13, 12), (15, 16), (17, 12), (19, 16)], fill=(255, 170, 40), width=2)
    return picture


BATTERY_PICTURES = {
    "lamproom_battery_shelf.png": battery_shelf,
    "lamproom_battery_link_5.png": lambda: battery_link(5),
    "lamproom_battery_link_7.png": lambda: battery_link(7),
    "lamproom_cell_clip.png": cell_clip,
    "lamproom_battery_bulb_lit.png": bulb_lit,
}
for _value in CELL_COLOURS:
    BATTERY_PICTURES["lamproom_cell_%d.png" % _value] = (lambda v: lambda: cell(v))(_value)


def write_art(folder):
    for name, draw in BATTERY_PICTURES.items():
        draw().save(os.path.join(folder, name), optimize=True)
