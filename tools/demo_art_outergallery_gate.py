"""The outer gallery's rail gate and grandfather's invitation card (make-demo-art.py calls `write_art(folder)`).

The gate in the railing on the gallery's far side, shut and swung open; the lock plate it brings up close, its
four turning number tiles and the two brass connectors that add them up (each with a lit window once its sum is
right); the tin case beyond the gate and the invitation card inside it, its two pins, its two loose gears and
the card opened on grandfather's invitation.

A tile turns a quarter clockwise a click and the number at its top counts: the tile's "Number right" therefore
stands at its left edge, which a quarter clockwise brings up, and its "Number left" at its right edge.

Drawn with Pillow: every object is filled, shaded from the top left and outlined.
"""
import math
import os

from PIL import Image, ImageDraw, ImageFilter

from demo_art_clockroom import (BRASS, BRASS_DARK, IRON, IRON_DARK, OUTLINE, WOOD, canvas, darker, font,
                                gear_shape, lighter, shaded_box, shaded_disc)

TILE_SIZE = 96
# Up, right, down, left: outergallery.xml's tiles carry the same numbers.
TILE_NUMBERS = ((1, 3, 5, 2), (4, 2, 6, 1), (2, 5, 1, 3), (3, 1, 4, 2))
CONNECTOR_A = (208, 96, 9)   # width, height, sum: over tiles one and two, legs down
CONNECTOR_B = (320, 96, 10)  # under tiles two to four, legs up
PAPER = (236, 224, 196)
INK = (60, 40, 24)


def rail_gate(opened):
    """The gate in the railing (120 x 150): two iron bars and three uprights between posts, a brass lock plate
    of four small windows on it; open, the gate stands swung back against the right post."""
    picture, draw = canvas(120, 150)
    if opened:
        shaded_box(draw, (96, 8, 118, 146), IRON, bevel=2)
        for y in (20, 70, 120):
            draw.line([(98, y), (116, y + 8)], fill=IRON_DARK, width=3)
        shaded_box(draw, (100, 60, 116, 84), BRASS, radius=3)
        return picture
    for y in (8, 58):
        shaded_box(draw, (0, y, 120, y + 12), IRON, bevel=2)
    for x in (14, 54, 94):
        shaded_box(draw, (x, 8, x + 12, 146), IRON, bevel=2)
    shaded_box(draw, (24, 76, 96, 120), BRASS, radius=5)
    for k in range(4):
        draw.rectangle((30 + k * 16, 90, 40 + k * 16, 104), fill=IRON_DARK, outline=OUTLINE)
    return picture


def adder_plate():
    """The lock plate up close (480 x 430): brass on the gate's iron, rivets in the corners, the seats of four
    tiles in a row and grooves where the connectors run."""
    picture, draw = canvas(480, 430)
    shaded_box(draw, (0, 0, 480, 430), IRON, radius=18, bevel=5)
    shaded_box(draw, (14, 14, 466, 416), BRASS, radius=14, bevel=4)
    for x, y in ((34, 34), (446, 34), (34, 396), (446, 396)):
        shaded_disc(draw, (x, y), 9, IRON, width=1)
    for k in range(4):
        left = 24 + k * 112
        draw.rounded_rectangle((left - 4, 178, left + TILE_SIZE + 4, 282), radius=10, fill=darker(BRASS, 0.55),
                               outline=OUTLINE, width=2)
    draw.text((240, 398), "Each bar wants its sum", font=font(16), fill=BRASS_DARK, anchor="mm")
    return picture


def adder_tile(numbers):
    """A tile (96 x 96, its middle the picture's): a steel square with a brass rim and the four numbers on its
    edges, each standing upright when its edge is on top."""
    picture, draw = canvas(TILE_SIZE, TILE_SIZE)
    shaded_box(draw, (2, 2, TILE_SIZE - 2, TILE_SIZE - 2), (150, 156, 164), radius=10, bevel=4)
    shaded_disc(draw, (48, 48), 10, BRASS, width=1)
    up, right, down, left = numbers
    face = font(26, bold=True)
    # Each number drawn upright on its own square and turned to its edge, its foot towards the middle.
    for number, edge_turn in ((up, 0), (right, 90), (down, 180), (left, 270)):
        glyph = Image.new("RGBA", (TILE_SIZE, TILE_SIZE), (0, 0, 0, 0))
        gdraw = ImageDraw.Draw(glyph)
        gdraw.text((48, 18), str(number), font=face, fill=(20, 20, 28), anchor="mm", stroke_width=1,
                   stroke_fill=(240, 236, 220))
        # A quarter anticlockwise takes the top edge to the left one (PIL turns anticlockwise).
        picture = Image.alpha_composite(picture, glyph.rotate(edge_turn))
    return picture


def connector(width, height, number, legs_down, lit):
    """A brass bar with a number window in its middle and legs reaching the tiles it adds; lit, the window
    glows green."""
    picture, draw = canvas(width, height)
    bar_top = 10 if legs_down else height - 42
    shaded_box(draw, (4, bar_top, width - 4, bar_top + 32), BRASS, radius=8)
    if legs_down:
        legs = [(48, bar_top + 30, 60, height)] + ([(width - 60, bar_top + 30, width - 48, height)])
    else:
        legs = [(x - 6, 0, x + 6, bar_top + 2) for x in range(48, width, 112)]
    for leg in legs:
        shaded_box(draw, leg, BRASS, bevel=2)
    cx = width // 2
    window = (100, 220, 120) if lit else (34, 30, 26)
    if lit:
        glow = Image.new("RGBA", (width, height), (0, 0, 0, 0))
        ImageDraw.Draw(glow).ellipse((cx - 40, bar_top - 20, cx + 40, bar_top + 52), fill=(120, 255, 140, 150))
        picture = Image.alpha_composite(picture, glow.filter(ImageFilter.GaussianBlur(8)))
        draw = ImageDraw.Draw(picture)
    draw.rounded_rectangle((cx - 26, bar_top + 2, cx + 26, bar_top + 30), radius=5, fill=window, outline=OUTLINE,
                           width=2)
    draw.text((cx, bar_top + 16), str(number), font=font(22, bold=True),
              fill=(20, 40, 20) if lit else (230, 200, 120), anchor="mm")
    return picture


def invitation_case(opened):
    """The tin case hung beyond the gate (70 x 80): a dented lid with a clasp; opened, the card's corner shows
    in it."""
    picture, draw = canvas(70, 80)
    shaded_box(draw, (4, 12, 66, 78), (120, 130, 126), radius=6)
    draw.arc((22, 0, 48, 24), 180, 360, fill=OUTLINE, width=4)
    if opened:
        draw.rectangle((12, 20, 58, 70), fill=PAPER, outline=OUTLINE, width=2)
        draw.line([(18, 34), (52, 34)], fill=INK, width=2)
        draw.line([(18, 44), (46, 44)], fill=INK, width=2)
    else:
        shaded_box(draw, (28, 36, 42, 52), BRASS, radius=3, bevel=2)
    return picture


def invitation_card():
    """The card up close (480 x 400): cream paper, a gold border, a brass sun and moon engraved round the two
    pins (the large ring round the left pin, the small round the right) and a tray along the bottom with two
    hollows for the loose gears."""
    picture, draw = canvas(480, 400)
    draw.rounded_rectangle((0, 0, 480, 400), radius=12, fill=darker(PAPER, 0.75))
    draw.rounded_rectangle((4, 4, 474, 394), radius=12, fill=PAPER, outline=OUTLINE, width=3)
    draw.rounded_rectangle((16, 16, 464, 384), radius=8, outline=BRASS, width=4)
    draw.text((240, 42), "You are invited", font=font(24, bold=True), fill=INK, anchor="mm")
    # The engraved rings the gears belong in: the pins stand at (180, 170) and (270, 170).
    draw.ellipse((130, 120, 230, 220), outline=BRASS_DARK, width=3)
    draw.ellipse((230, 130, 310, 210), outline=BRASS_DARK, width=3)
    shaded_box(draw, (40, 270, 440, 372), WOOD, radius=10)
    for x in (120, 360):
        draw.ellipse((x - 54, 268, x + 54, 376), fill=darker(WOOD, 0.5), outline=OUTLINE, width=2)
    return picture


def invitation_pin(size):
    """A pin seat (a transparent square of the gear's size round a brass stud)."""
    picture, draw = canvas(size, size)
    c = size // 2
    shaded_disc(draw, (c, c), 9, BRASS, width=2)
    return picture


def invitation_gear(size, teeth):
    picture, draw = canvas(size, size)
    c = size // 2
    gear_shape(draw, (c, c), c - 1, c - 8, teeth, BRASS, hole=4)
    return picture


def invitation_open():
    """The card's inside (480 x 400), the gears having turned its leaves apart: grandfather's invitation with
    the lighthouse drawn at its head."""
    picture, draw = canvas(480, 400)
    draw.rounded_rectangle((4, 4, 474, 394), radius=12, fill=PAPER, outline=OUTLINE, width=3)
    draw.rounded_rectangle((16, 16, 464, 384), radius=8, outline=BRASS, width=4)
    # The lighthouse: a tower with a red band and its beam.
    draw.polygon([(224, 170), (256, 170), (250, 70), (230, 70)], fill=(240, 240, 236), outline=OUTLINE)
    draw.rectangle((228, 110, 252, 126), fill=(190, 40, 36), outline=OUTLINE)
    draw.rectangle((228, 56, 252, 72), fill=(255, 220, 120), outline=OUTLINE)
    draw.polygon([(252, 60), (420, 36), (420, 92)], fill=(255, 236, 160))
    draw.polygon([(228, 60), (60, 36), (60, 92)], fill=(255, 236, 160))
    lines = ("Come to the lighting of the lamp,", "when the last light of the tower burns.", "Your grandfather,",
             "Tobiah")
    for k, line in enumerate(lines):
        draw.text((240, 214 + k * 36), line, font=font(20, bold=(k == 3)), fill=INK, anchor="mm")
    return picture


PICTURES = {
    "outergallery_rail_gate.png": lambda: rail_gate(False),
    "outergallery_rail_gate_open.png": lambda: rail_gate(True),
    "outergallery_adder_plate.png": adder_plate,
    "outergallery_adder_connector_a.png": lambda: connector(*CONNECTOR_A, legs_down=True, lit=False),
    "outergallery_adder_connector_a_lit.png": lambda: connector(*CONNECTOR_A, legs_down=True, lit=True),
    "outergallery_adder_connector_b.png": lambda: connector(*CONNECTOR_B, legs_down=False, lit=False),
    "outergallery_adder_connector_b_lit.png": lambda: connector(*CONNECTOR_B, legs_down=False, lit=True),
    "outergallery_invitation_case.png": lambda: invitation_case(False),
    "outergallery_invitation_case_open.png": lambda: invitation_case(True),
    "outergallery_invitation_card.png": invitation_card,
    "outergallery_invitation_pin_large.png": lambda: invitation_pin(100),
    "outergallery_invitation_pin_small.png": lambda: invitation_pin(80),
    "outergallery_invitation_gear_large.png": lambda: invitation_gear(100, 14),
    "outergallery_invitation_gear_small.png": lambda: invitation_gear(80, 11),
    "outergallery_invitation_open.png": invitation_open,
}
for _k, _numbers in enumerate(TILE_NUMBERS):
    PICTURES["outergallery_adder_tile_%d.png" % (_k + 1)] = (lambda n=_numbers: adder_tile(n))


def write_art(folder):
    for name, draw in PICTURES.items():
        draw().save(os.path.join(folder, name), optimize=True)
