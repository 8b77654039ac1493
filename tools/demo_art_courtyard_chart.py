"""The courtyard's chart maze: grandfather's sea chart of the cove in its glass case on the wall, the rocks
drawn on it in corner pieces, the little boat that sails it, the inked arrows that turn it, the key it must
fetch, the ship's bell that sends it off, and the small brass key of the case. Called by make-demo-art.py by
one line."""

import math
import os

from demo_art_courtyard import rgba, scaled, shaded_ball, shaded_box

OUTLINE = (40, 30, 22)
INK = (70, 44, 26)
ROCK = (150, 120, 84)
# Each corner piece covers 2 x 2 cells and is drawn 2.5 cells wide: 150 pixels over cells of 60.
PIECE = 150


def rock(draw, box):
    left, top, right, bottom = box
    draw.rounded_rectangle(box, radius=18, fill=scaled(ROCK, 0.8), outline=INK, width=3)
    draw.rounded_rectangle((left + 6, top + 6, right - 10, bottom - 10), radius=14, fill=ROCK)
    for k in range(3):
        x = left + 14 + k * (right - left - 28) // 3
        draw.line([(x, top + 14), (x + 8, top + 22)], fill=scaled(ROCK, 0.6), width=2)
    draw.line([(left + 10, top + 8), (right - 20, top + 8)], fill=scaled(ROCK, 1.3), width=2)


def piece(index):
    """The piece of one wall pattern: bit 8 the upper left cell, 4 the upper right, 2 the lower left, 1 the
    lower right; a rock is inked over each walled quarter, the sea left clear."""
    image, draw = rgba(PIECE, PIECE)
    half = PIECE // 2
    for bit, (qx, qy) in ((8, (0, 0)), (4, (1, 0)), (2, (0, 1)), (1, (1, 1))):
        if index & bit:
            rock(draw, (qx * half + 2, qy * half + 2, qx * half + half - 2, qy * half + half - 2))
    return image


def sheet():
    """420 x 420: the chart's paper in a dark frame, the sea washed in blue with a compass rose, the cove's
    shore along the top and the boathouse steps marked at the lower left."""
    image, draw = rgba(420, 420)
    shaded_box(draw, (0, 0, 419, 419), (96, 64, 36), OUTLINE, radius=8, bevel=5)
    draw.rectangle((14, 14, 405, 405), fill=(226, 212, 176), outline=OUTLINE, width=2)
    for y in range(20, 400, 14):
        draw.arc((30, y - 8, 400, y + 8), 200, 340, fill=(150, 176, 200), width=1)
    cx, cy = 350, 360
    for k in range(8):
        a = k * math.pi / 4
        r = 30 if k % 2 == 0 else 16
        draw.polygon([(cx, cy), (cx + r * math.sin(a - 0.3) * 0.4, cy - r * math.cos(a - 0.3) * 0.4),
                      (cx + r * math.sin(a), cy - r * math.cos(a))], fill=INK)
    # The steps' mark: a small red flight of steps on the shore at the lower left.
    for k in range(4):
        draw.rectangle((30 + k * 6, 230 - k * 8, 70, 236 - k * 8), fill=(180, 50, 40), outline=INK)
    return image


def boat():
    """40 x 40: a rowing boat with a red sail, seen from above, bow to the right."""
    image, draw = rgba(40, 40)
    draw.polygon([(4, 14), (30, 12), (38, 20), (30, 28), (4, 26)], fill=(140, 90, 50), outline=OUTLINE)
    draw.line([(8, 20), (30, 20)], fill=(90, 56, 30), width=2)
    draw.polygon([(16, 4), (26, 18), (16, 18)], fill=(200, 50, 40), outline=OUTLINE)
    return image


def arrow():
    """40 x 40: an arrow in red ink pointing right."""
    image, draw = rgba(40, 40)
    draw.polygon([(4, 16), (22, 16), (22, 6), (38, 20), (22, 34), (22, 24), (4, 24)], fill=(190, 40, 30),
                  outline=INK)
    return image


def chart_key():
    """40 x 40: a gold key drawn on the chart."""
    image, draw = rgba(40, 40)
    shaded_ball(draw, (4, 12, 20, 28), (220, 180, 60), OUTLINE)
    draw.ellipse((9, 17, 15, 23), fill=(226, 212, 176))
    draw.rectangle((18, 18, 36, 22), fill=(220, 180, 60), outline=OUTLINE)
    draw.rectangle((30, 22, 34, 28), fill=(220, 180, 60), outline=OUTLINE)
    return image


def bell():
    """64 x 64: the boat's brass bell on its bracket, rung to set sail."""
    image, draw = rgba(64, 64)
    draw.rectangle((28, 2, 36, 12), fill=(70, 70, 78), outline=OUTLINE)
    draw.polygon([(18, 14), (46, 14), (54, 50), (10, 50)], fill=(200, 160, 60), outline=OUTLINE)
    draw.polygon([(22, 16), (30, 16), (24, 48), (14, 48)], fill=(236, 206, 120))
    draw.rectangle((8, 48, 56, 54), fill=(170, 130, 40), outline=OUTLINE)
    shaded_ball(draw, (26, 52, 38, 62), (120, 90, 40), OUTLINE)
    return image


def case(open_):
    """120 x 64: a glass-fronted case on the wall with the rolled chart in it; open, its glass swung up and
    the chart gone."""
    image, draw = rgba(120, 64)
    shaded_box(draw, (0, 0, 119, 63), (110, 72, 40), OUTLINE, radius=4)
    draw.rectangle((8, 8, 111, 55), fill=(40, 34, 30), outline=OUTLINE)
    if not open_:
        draw.rounded_rectangle((16, 20, 104, 44), radius=10, fill=(226, 212, 176), outline=INK, width=2)
        draw.line([(24, 32), (96, 32)], fill=(150, 176, 200), width=2)
        draw.rectangle((8, 8, 111, 55), outline=(170, 200, 220), width=2)
        draw.line([(14, 12), (40, 50)], fill=(200, 220, 235, 150), width=3)
        shaded_box(draw, (54, 50, 66, 62), (200, 160, 60), OUTLINE, radius=2)
    else:
        draw.rectangle((8, 0, 111, 8), fill=(170, 200, 220), outline=OUTLINE)
    return image


def case_key():
    """56 x 28: the small brass key of the chart's case."""
    image, draw = rgba(56, 28)
    shaded_ball(draw, (2, 4, 22, 24), (210, 170, 60), OUTLINE)
    draw.ellipse((9, 11, 15, 17), fill=(0, 0, 0, 0))
    draw.rectangle((20, 12, 50, 16), fill=(210, 170, 60), outline=OUTLINE)
    draw.rectangle((44, 16, 48, 22), fill=(210, 170, 60), outline=OUTLINE)
    draw.rectangle((38, 16, 41, 20), fill=(210, 170, 60), outline=OUTLINE)
    return image


def write_art(folder):
    pictures = {"courtyard_chart_sheet.png": sheet(), "courtyard_chart_boat.png": boat(),
                "courtyard_chart_arrow.png": arrow(), "courtyard_chart_key.png": chart_key(),
                "courtyard_chart_bell.png": bell(), "courtyard_chart_case.png": case(False),
                "courtyard_chart_case_open.png": case(True), "courtyard_case_key.png": case_key()}
    for index in range(16):
        pictures["courtyard_chart_rock_%d.png" % index] = piece(index)
    for name, image in pictures.items():
        image.save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)


if __name__ == "__main__":
    import sys
    write_art(sys.argv[1] if len(sys.argv) > 1 else
              os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "demo", "Game"))
