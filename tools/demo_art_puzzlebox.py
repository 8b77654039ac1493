"""The pictures of the clock room's puzzle box (make-demo-art.py calls `write(folder)`): the box on the floor
shut and opened, the clock's key that lies in it, and its puzzle, the box's lid seen from above: a brass-bound
frame round a tray of four by four grooved cells (80 x 80), the brass outline of the L's place at the top
right, the L of walnut, the two bars of oak and the small brass arrows that show where a click sends a piece.

Drawn with Pillow: every object is filled, shaded from the top left and outlined, so it reads at a glance.
"""

import os

from demo_art_common import gradient

CELL = 80
SIDE = 4
# The L's place on the board (clockroom.xml): its pivot cell (2, 0), then (2, 1), (2, 2) and the foot (3, 2).
L_PLACE = [(2, 0), (2, 1), (2, 2), (3, 2)]
DARK = (34, 20, 10)
BRASS = (212, 170, 72)


def shade(colour, factor):
    return tuple(max(0, min(255, int(c * factor))) for c in colour[:3]) + tuple(colour[3:])


def shaded_box(draw, box, colour, outline=DARK, radius=6, bevel=4):
    """A box lit from the top left: a light rim above and left, a dark one below and right, an outline."""
    left, top, right, bottom = box
    draw.rounded_rectangle(box, radius=radius, fill=shade(colour, 0.6))
    draw.rounded_rectangle((left, top, right - bevel, bottom - bevel), radius=radius, fill=shade(colour, 1.3))
    draw.rounded_rectangle((left + bevel, top + bevel, right - bevel, bottom - bevel), radius=radius, fill=colour)
    draw.rounded_rectangle(box, radius=radius, outline=outline, width=2)


def grain(draw, box, colour, step=9):
    """Wood grain: thin wavy lines a shade darker across the box."""
    left, top, right, bottom = box
    for i, y in enumerate(range(top + step // 2, bottom - 2, step)):
        wave = 2 if i % 2 else -2
        draw.line([(left + 6, y), ((left + right) // 2, y + wave), (right - 6, y)], fill=shade(colour, 0.8), width=1)


def brass_corner(draw, x, y):
    draw.polygon([(x - 9, y - 9), (x + 9, y - 9), (x - 9, y + 9)], fill=BRASS, outline=DARK)
    draw.ellipse((x - 5, y - 5, x - 1, y - 1), fill=shade(BRASS, 1.2), outline=DARK)


def key(draw, origin, scale=1.0):
    """The clock's winding key: a square brass socket on a shaft, a bow of two lobes."""
    ox, oy = origin
    s = scale
    draw.ellipse((ox, oy + 4 * s, ox + 22 * s, oy + 26 * s), fill=BRASS, outline=DARK, width=2)
    draw.ellipse((ox + 6 * s, oy + 10 * s, ox + 16 * s, oy + 20 * s), fill=(60, 40, 20))
    draw.rectangle((ox + 20 * s, oy + 12 * s, ox + 46 * s, oy + 18 * s), fill=BRASS, outline=DARK)
    draw.rectangle((ox + 44 * s, oy + 8 * s, ox + 56 * s, oy + 22 * s), fill=shade(BRASS, 0.85), outline=DARK, width=2)
    draw.line([(ox + 24 * s, oy + 13 * s), (ox + 42 * s, oy + 13 * s)], fill=shade(BRASS, 1.25), width=1)


def box_shut():
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (150, 110), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((6, 92, 146, 109), fill=(16, 12, 8, 120))
    walnut = (120, 74, 40)
    shaded_box(draw, (8, 40, 142, 100), walnut)
    grain(draw, (8, 40, 142, 100), walnut)
    # The lid, its sliding tiles drawn small on top.
    draw.polygon([(18, 14), (132, 14), (142, 40), (8, 40)], fill=shade(walnut, 1.15), outline=DARK)
    for i in range(4):
        x = 30 + i * 24
        draw.polygon([(x, 20), (x + 18, 20), (x + 20, 34), (x - 2, 34)], fill=shade(walnut, 0.85), outline=DARK)
    for x, y in ((17, 49), (133, 49)):
        brass_corner(draw, x, y)
    draw.rectangle((66, 56, 84, 72), fill=BRASS, outline=DARK, width=2)
    draw.ellipse((72, 60, 78, 66), fill=DARK)
    return image


def box_open():
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (150, 110), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((6, 92, 146, 109), fill=(16, 12, 8, 120))
    walnut = (120, 74, 40)
    # The lid thrown back, its inside lighter.
    draw.polygon([(14, 2), (136, 2), (142, 40), (8, 40)], fill=shade(walnut, 1.25), outline=DARK)
    grain(draw, (14, 4, 136, 38), shade(walnut, 1.25), step=8)
    shaded_box(draw, (8, 40, 142, 100), walnut)
    draw.rectangle((18, 44, 132, 62), fill=(44, 28, 16), outline=DARK)
    gradient(draw, (19, 45, 132, 62), (92, 20, 26), (60, 12, 18))
    for x, y in ((17, 72), (133, 72)):
        brass_corner(draw, x, y)
    return image


def clock_key():
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (60, 30), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    key(draw, (1, 0), 1.0)
    return image


def frame():
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (400, 400), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    walnut = (110, 66, 34)
    shaded_box(draw, (0, 0, 399, 399), walnut, radius=14, bevel=8)
    grain(draw, (0, 0, 399, 40), walnut)
    grain(draw, (0, 360, 399, 399), walnut)
    draw.rectangle((34, 34, 365, 365), fill=DARK)
    for x, y in ((16, 16), (383, 16), (16, 383), (383, 383)):
        draw.ellipse((x - 8, y - 8, x + 8, y + 8), fill=BRASS, outline=DARK, width=2)
        draw.line([(x - 4, y), (x + 4, y)], fill=DARK, width=2)
    return image


def board():
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (CELL * SIDE, CELL * SIDE), (0, 0, 0, 255))
    draw = ImageDraw.Draw(image)
    gradient(draw, (0, 0, CELL * SIDE, CELL * SIDE), (96, 28, 32), (66, 16, 22))
    for i in range(1, SIDE):
        draw.line([(i * CELL, 0), (i * CELL, CELL * SIDE)], fill=(40, 10, 14), width=3)
        draw.line([(0, i * CELL), (CELL * SIDE, i * CELL)], fill=(40, 10, 14), width=3)
        draw.line([(i * CELL + 2, 0), (i * CELL + 2, CELL * SIDE)], fill=(126, 46, 50), width=1)
        draw.line([(0, i * CELL + 2), (CELL * SIDE, i * CELL + 2)], fill=(126, 46, 50), width=1)
    # The L's place, inlaid in brass, with the key's outline where the pivot rests.
    for x, y in L_PLACE:
        draw.rectangle((x * CELL + 8, y * CELL + 8, x * CELL + CELL - 8, y * CELL + CELL - 8),
                       outline=BRASS, width=3)
    key(draw, (2 * CELL + 12, 26), 0.95)
    return image


def piece(cells, width, height, colour):
    """A piece of the given cells, each a bevelled tile, joined where they touch."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for x, y in cells:
        shaded_box(draw, (x * CELL + 3, y * CELL + 3, x * CELL + CELL - 3, y * CELL + CELL - 3), colour)
        grain(draw, (x * CELL + 3, y * CELL + 3, x * CELL + CELL - 3, y * CELL + CELL - 3), colour, step=11)
    for (ax, ay), (bx, by) in zip(cells, cells[1:]):
        if abs(ax - bx) + abs(ay - by) == 1:
            cx, cy = (ax + bx + 1) * CELL // 2, (ay + by + 1) * CELL // 2
            draw.rectangle((cx - 12, cy - 12, cx + 12, cy + 12), fill=colour)
    return image


def arrow(direction):
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    points = {"left": [(4, 16), (20, 4), (20, 12), (28, 12), (28, 20), (20, 20), (20, 28)],
              "right": [(28, 16), (12, 4), (12, 12), (4, 12), (4, 20), (12, 20), (12, 28)],
              "up": [(16, 4), (4, 20), (12, 20), (12, 28), (20, 28), (20, 20), (28, 20)],
              "down": [(16, 28), (4, 12), (12, 12), (12, 4), (20, 4), (20, 12), (28, 12)]}[direction]
    draw.polygon([(x + 1, y + 1) for x, y in points], fill=(0, 0, 0, 120))
    draw.polygon(points, fill=shade(BRASS, 1.1), outline=DARK)
    return image


PICTURES = {
    "clock_puzzle_box.png": box_shut,
    "clock_puzzle_box_open.png": box_open,
    "clock_key.png": clock_key,
    "clock_box_frame.png": frame,
    "clock_box_board.png": board,
    "clock_box_l.png": lambda: piece([(0, 0), (0, 1), (0, 2), (1, 2)], 2 * CELL, 3 * CELL, (132, 80, 40)),
    "clock_box_bar_v.png": lambda: piece([(0, 0), (0, 1)], CELL, 2 * CELL, (196, 150, 92)),
    "clock_box_bar_h.png": lambda: piece([(0, 0), (1, 0)], 2 * CELL, CELL, (196, 150, 92)),
    "clock_box_arrow_left.png": lambda: arrow("left"),
    "clock_box_arrow_right.png": lambda: arrow("right"),
    "clock_box_arrow_up.png": lambda: arrow("up"),
    "clock_box_arrow_down.png": lambda: arrow("down"),
}


def write(folder):
    for name, draw in PICTURES.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)
