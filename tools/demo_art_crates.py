"""The pictures of the crate stack at the lighthouse's foot (make-demo-art.py calls `write(folder)`): the stack
of crates piled before the stair door in the scene, and its puzzle, the floor before the door seen from
above: the wooden frame, the flagstones of six by five cells with the wall and the stair door along the top
and a chalk mark by the wall, the crate, the keeper and his rat trap, each one cell (64 x 64) large.

Drawn with Pillow: every object is filled, shaded from the top left and outlined, so it reads at a glance.
"""

import os

from demo_art_common import gradient

CELL = 64
COLUMNS = 6
ROWS = 5
# The board's own layout (lighthouse.xml): the top row is the wall but for the door at column 2, the chalk
# mark is at (4, 1).
DOOR_COLUMN = 2
MARK = (4, 1)


def shade(colour, factor):
    return tuple(max(0, min(255, int(c * factor))) for c in colour[:3]) + tuple(colour[3:])


def shaded_box(draw, box, colour, outline=(30, 20, 12), radius=0, bevel=3):
    """A box lit from the top left: a light rim above and left, a dark one below and right, an outline."""
    left, top, right, bottom = box
    draw.rounded_rectangle(box, radius=radius, fill=shade(colour, 0.6))
    draw.rounded_rectangle((left, top, right - bevel, bottom - bevel), radius=radius, fill=shade(colour, 1.3))
    draw.rounded_rectangle((left + bevel, top + bevel, right - bevel, bottom - bevel), radius=radius, fill=colour)
    draw.rounded_rectangle(box, radius=radius, outline=outline, width=2)


def crate_face(draw, box, colour=(176, 122, 66)):
    """A crate's face: a frame of battens round three boards and a diagonal brace, nail heads at the corners."""
    left, top, right, bottom = box
    dark = (52, 30, 12)
    shaded_box(draw, box, colour, outline=dark, bevel=4)
    inner = (left + 9, top + 9, right - 9, bottom - 9)
    draw.rectangle(inner, fill=shade(colour, 0.88), outline=shade(colour, 0.55), width=2)
    span = (inner[3] - inner[1]) / 3
    for board in range(1, 3):
        y = inner[1] + board * span
        draw.line([(inner[0], y), (inner[2], y)], fill=shade(colour, 0.6), width=2)
        draw.line([(inner[0] + 2, y + 2), (inner[2] - 2, y + 2)], fill=shade(colour, 1.12), width=1)
    draw.line([(inner[0] + 2, inner[3] - 2), (inner[2] - 2, inner[1] + 2)], fill=shade(colour, 1.18), width=7)
    draw.line([(inner[0] + 2, inner[3] - 2), (inner[2] - 2, inner[1] + 2)], fill=shade(colour, 0.62), width=2)
    for x, y in ((left + 5, top + 5), (right - 5, top + 5), (left + 5, bottom - 5), (right - 5, bottom - 5)):
        draw.ellipse((x - 2, y - 2, x + 2, y + 2), fill=(90, 90, 96), outline=dark)


def crate_stack():
    """The stack in the scene: two crates side by side under a third, piled against the stair door's foot."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (168, 150), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((4, 132, 164, 149), fill=(20, 16, 12, 110))
    crate_face(draw, (6, 72, 84, 144), (170, 116, 62))
    crate_face(draw, (84, 72, 162, 144), (184, 128, 70))
    crate_face(draw, (40, 4, 122, 74), (192, 136, 76))
    # A stencilled mark on the top crate: the lighthouse's lamp.
    draw.polygon([(76, 22), (86, 22), (90, 52), (72, 52)], fill=(60, 40, 22), outline=(40, 24, 10))
    draw.rectangle((77, 16, 85, 22), fill=(60, 40, 22))
    return image


def frame():
    """The puzzle's wooden frame round the board (the board lies 16 units in)."""
    from PIL import Image, ImageDraw
    width, height = CELL * COLUMNS + 32, CELL * ROWS + 32
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    shaded_box(draw, (0, 0, width - 1, height - 1), (122, 78, 40), outline=(34, 20, 8), radius=10, bevel=6)
    draw.rectangle((13, 13, width - 14, height - 14), fill=(40, 26, 14), outline=(24, 14, 6), width=2)
    for x, y in ((8, 8), (width - 9, 8), (8, height - 9), (width - 9, height - 9)):
        draw.ellipse((x - 3, y - 3, x + 3, y + 3), fill=(200, 170, 90), outline=(60, 40, 10))
    return image


def floor():
    """The floor before the stair door from above: the wall along the top with the door's arch in it, the
    flagstones of the cells below (each cell a stone, its light rim top left), and the chalk cross by the wall
    where the crate belongs."""
    from PIL import Image, ImageDraw
    width, height = CELL * COLUMNS, CELL * ROWS
    image = Image.new("RGB", (width, height))
    draw = ImageDraw.Draw(image)
    gradient(draw, (0, 0, width, height), (128, 116, 100), (96, 86, 74))
    for row in range(1, ROWS):
        for column in range(COLUMNS):
            x, y = column * CELL, row * CELL
            tone = shade((150, 138, 120), 0.9 + 0.1 * (((row * 5 + column * 3) % 4) / 3))
            shaded_box(draw, (x + 2, y + 2, x + CELL - 3, y + CELL - 3), tone, outline=(60, 52, 44), radius=5,
                       bevel=3)
            draw.line([(x + 14, y + 40), (x + 26, y + 34), (x + 34, y + 44)], fill=shade(tone, 0.75), width=1)
    # The wall: whitewashed stone blocks in courses, with the stair door's dark arch at its column.
    draw.rectangle((0, 0, width - 1, CELL - 1), fill=(200, 196, 184))
    for course, y in enumerate(range(0, CELL - 20, 21)):
        shift = 24 if course % 2 else 0
        for x in range(-48 + shift, width, 48):
            draw.rounded_rectangle((x + 2, y + 1, x + 46, y + 19), radius=3, fill=(214, 208, 192),
                                   outline=(140, 134, 120), width=1)
    door_left = DOOR_COLUMN * CELL
    draw.rectangle((door_left + 2, 0, door_left + CELL - 3, CELL - 1), fill=(110, 100, 88), outline=(50, 44, 38),
                   width=2)
    draw.rectangle((door_left + 9, 0, door_left + CELL - 10, CELL - 1), fill=(24, 20, 18))
    # The first steps of the stair, just seen through the door.
    for step in range(3):
        y = 10 + step * 16
        draw.rectangle((door_left + 11, y, door_left + CELL - 12, y + 10), fill=shade((120, 110, 96), 0.6 + 0.2 * step),
                       outline=(30, 26, 22))
    draw.line([(0, CELL - 1), (width, CELL - 1)], fill=(60, 52, 44), width=3)
    # The chalk cross.
    mx, my = MARK[0] * CELL + CELL // 2, MARK[1] * CELL + CELL // 2
    for dx in (-1, 1):
        draw.line([(mx - 18, my - 18 * dx), (mx + 18, my + 18 * dx)], fill=(90, 86, 80), width=7)
        draw.line([(mx - 18, my - 18 * dx), (mx + 18, my + 18 * dx)], fill=(238, 236, 226), width=4)
    draw.ellipse((mx - 24, my - 24, mx + 24, my + 24), outline=(238, 236, 226), width=3)
    return image


def crate():
    """The crate from above: its lid of boards, a batten across and one down the middle, nailed."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (CELL, CELL), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle((6, 8, 62, 63), fill=(20, 16, 12, 110))
    crate_face(draw, (2, 2, 59, 59))
    return image


def keeper():
    """The keeper from above, facing up: his shoulders in a blue jersey, arms at his sides, and his head under a
    peaked cap whose peak points the way he faces."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (CELL, CELL), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    outline = (20, 22, 40)
    draw.ellipse((10, 18, 58, 58), fill=(16, 14, 12, 100))
    # Arms, then the shoulders over them.
    for x in (8, 46):
        draw.ellipse((x, 24, x + 12, 46), fill=(44, 60, 120), outline=outline, width=2)
        draw.ellipse((x + 2, 40, x + 10, 48), fill=(230, 190, 150), outline=outline, width=1)
    draw.ellipse((12, 20, 52, 52), fill=(36, 50, 106), outline=outline, width=2)
    draw.ellipse((16, 22, 44, 42), fill=(60, 80, 150))
    # The head and the cap: a dark crown, a lighter band and the peak ahead.
    draw.ellipse((20, 14, 44, 38), fill=(230, 190, 150), outline=outline, width=2)
    draw.ellipse((21, 15, 43, 37), fill=(30, 34, 52), outline=outline, width=2)
    draw.ellipse((25, 18, 36, 28), fill=(70, 76, 100))
    draw.chord((22, 6, 42, 26), 180, 360, fill=(18, 20, 30), outline=outline, width=2)
    draw.line([(26, 13), (38, 13)], fill=(90, 96, 120), width=1)
    draw.ellipse((30, 27, 34, 31), fill=(220, 190, 90), outline=outline)
    return image


def rat_trap():
    """The keeper's rat trap from above: a wooden board, its spring bar and wire, and a wedge of cheese."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (CELL, CELL), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle((12, 10, 58, 60), fill=(16, 14, 12, 100))
    shaded_box(draw, (8, 6, 54, 56), (186, 140, 84), outline=(50, 30, 12), radius=3, bevel=3)
    for y in (18, 30, 42):
        draw.line([(12, y), (50, y + 2)], fill=(150, 108, 60), width=1)
    # The spring's coils and its bar round the board's end.
    draw.rectangle((12, 14, 50, 44), outline=(70, 72, 80), width=3)
    draw.line([(13, 15), (49, 15)], fill=(190, 194, 204), width=1)
    for x in (18, 24, 38, 44):
        draw.ellipse((x - 3, 40, x + 3, 48), outline=(80, 82, 90), width=2)
    draw.line([(31, 44), (31, 26)], fill=(120, 122, 132), width=2)
    # The cheese on its catch.
    draw.polygon([(24, 46), (40, 46), (36, 54), (24, 54)], fill=(246, 206, 70), outline=(120, 90, 20))
    draw.ellipse((28, 48, 31, 51), fill=(210, 160, 40))
    return image


PICTURES = {
    "lighthouse_crates.png": crate_stack,
    "lighthouse_crates_frame.png": frame,
    "lighthouse_crates_floor.png": floor,
    "lighthouse_crates_crate.png": crate,
    "lighthouse_crates_keeper.png": keeper,
    "lighthouse_crates_trap.png": rat_trap,
}


def write(folder):
    for name, draw in PICTURES.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)
