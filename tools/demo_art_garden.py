"""Grandfather's walled garden behind the courtyard, searched as a hidden-object scene or played as its
match-many bed: the garden at dusk with its watering can and rake hidden among the beds, the door into it from
the courtyard, the flower bed's board (its soil cells, four kinds of flowers, frost over a cell, the old stones,
the clipped box hedges that wall a buried find in, the buried find itself, the mole hill), the bar that fills
towards the next find, the leaf basket that fills with the hedges' clippings, the bird feeder hung on its spring
beside the bed, the seed-packet sign and the rake that switch to the bed and rake it over, and the trowel the
garden gives. Called by make-demo-art.py by one line."""

import math
import os

from PIL import Image, ImageDraw

from demo_art_common import gradient
from demo_art_courtyard import font, rgba, scaled, shaded_ball, shaded_box, title

OUTLINE = (30, 26, 22)
CELL = 60
COLUMNS, ROWS = 7, 6


def bloom(draw, centre, radius, petal, heart, petals=6):
    """A flower seen from above: shaded petals round a shaded heart."""
    cx, cy = centre
    for k in range(petals):
        a = 2 * math.pi * k / petals
        px, py = cx + math.cos(a) * radius * 0.55, cy + math.sin(a) * radius * 0.55
        r = radius * 0.5
        shaded_ball(draw, (px - r, py - r, px + r, py + r), petal, OUTLINE)
    r = radius * 0.32
    shaded_ball(draw, (cx - r, cy - r, cx + r, cy + r), heart, OUTLINE)


def leaf_shape(draw, box, colour):
    left, top, right, bottom = box
    draw.ellipse(box, fill=scaled(colour, 0.7), outline=OUTLINE, width=2)
    draw.ellipse((left + 4, top + 3, right - 8, bottom - 8), fill=colour)
    draw.line([(left + 6, bottom - 6), (right - 6, top + 6)], fill=scaled(colour, 0.55), width=2)


def watering_can():
    image, draw = rgba(110, 80)
    tin = (96, 140, 120)
    draw.polygon([(78, 34), (106, 10), (108, 16), (84, 42)], fill=scaled(tin, 0.8), outline=OUTLINE)
    shaded_box(draw, (20, 26, 82, 76), tin, OUTLINE, radius=8)
    draw.arc((26, 6, 76, 50), 180, 360, fill=OUTLINE, width=7)
    draw.arc((26, 6, 76, 50), 180, 360, fill=scaled(tin, 1.2), width=3)
    draw.ellipse((100, 6, 110, 20), fill=scaled(tin, 0.7), outline=OUTLINE)
    draw.line([(28, 34), (28, 68)], fill=scaled(tin, 1.6), width=3)
    return image


def rake(width=40, height=130):
    image, draw = rgba(width, height)
    wood = (150, 104, 60)
    draw.rectangle((width // 2 - 3, 10, width // 2 + 3, height - 4), fill=wood, outline=OUTLINE)
    draw.line([(width // 2 - 1, 12), (width // 2 - 1, height - 6)], fill=scaled(wood, 1.4))
    draw.rectangle((2, 4, width - 3, 12), fill=(120, 120, 128), outline=OUTLINE)
    for x in range(4, width - 2, 6):
        draw.line([(x, 12), (x, 24)], fill=(80, 80, 88), width=2)
    return image


def trowel(width=56, height=56):
    """The trowel, drawn to the smaller side of its picture (56 square in the bar, 96 x 88 when it is
    presented over its name)."""
    image, draw = rgba(width, height)
    k = min(width, height) / 56.0

    def at(points):
        return [(x * k, y * k) for x, y in points]

    blade = (170, 172, 180)
    draw.polygon(at([(8, 48), (10, 22), (30, 10), (36, 28)]), fill=blade, outline=OUTLINE)
    draw.line(at([(12, 44), (28, 16)]), fill=scaled(blade, 1.3), width=max(2, round(2 * k)))
    draw.line(at([(33, 24), (50, 8)]), fill=OUTLINE, width=round(8 * k))
    draw.line(at([(33, 24), (50, 8)]), fill=(160, 96, 50), width=round(5 * k))
    return image


def garden_background():
    """The walled garden at dusk: brick walls, a lawn, flower beds and clipped hedges, a shed and a bench."""
    image = Image.new("RGBA", (1024, 768), (0, 0, 0, 255))
    draw = ImageDraw.Draw(image)
    gradient(draw, (0, 0, 1024, 180), (48, 52, 96), (196, 120, 104))
    for y in range(140, 330, 22):
        offset = 0 if (y // 22) % 2 else 24
        for x in range(-24 + offset, 1024, 48):
            shaded_box(draw, (x, y, x + 46, y + 20), (150, 82, 62), (80, 44, 34), bevel=2)
    gradient(draw, (0, 330, 1024, 768), (62, 112, 56), (96, 150, 70))
    # The path up the middle to the bench.
    draw.polygon([(440, 768), (584, 768), (540, 360), (484, 360)], fill=(196, 170, 120), outline=(120, 100, 70))
    # The shed on the left, the bench at the back.
    shaded_box(draw, (40, 200, 250, 420), (120, 84, 52), OUTLINE, bevel=4)
    draw.polygon([(24, 206), (145, 140), (266, 206)], fill=(96, 56, 40), outline=OUTLINE)
    shaded_box(draw, (110, 280, 180, 420), (92, 62, 38), OUTLINE)
    shaded_box(draw, (440, 300, 584, 330), (150, 110, 70), OUTLINE)
    for x in (452, 566):
        draw.rectangle((x, 330, x + 8, 356), fill=(90, 62, 40), outline=OUTLINE)
    # Clipped hedges along the walls and the beds of flowers either side of the path.
    for box in ((280, 300, 420, 360), (610, 300, 760, 360), (800, 250, 1010, 360)):
        shaded_box(draw, box, (44, 96, 46), OUTLINE, radius=18, bevel=5)
    for left, colour in ((40, (200, 50, 60)), (250, (240, 220, 90)), (640, (90, 110, 220)), (840, (236, 236, 240))):
        shaded_box(draw, (left, 470, left + 150, 560), (104, 70, 44), OUTLINE, radius=10)
        for k in range(7):
            x = left + 16 + (k * 37) % 124
            y = 484 + (k * 23) % 60
            bloom(draw, (x, y), 14, colour, (240, 200, 60))
    title(draw, "Grandfather's Garden")
    return image


def garden_door():
    """The courtyard's wall door into the garden: green boards in an arch of ivy, roses over it."""
    image, draw = rgba(104, 214)
    shaded_box(draw, (6, 20, 98, 212), (52, 110, 70), OUTLINE, radius=6)
    for x in (30, 52, 74):
        draw.line([(x, 24), (x, 208)], fill=(36, 80, 50), width=2)
    draw.ellipse((76, 112, 88, 124), fill=(210, 170, 60), outline=OUTLINE)
    for k in range(16):
        a = math.pi * k / 15
        x = 52 - math.cos(a) * 50
        y = 60 - math.sin(a) * 56
        leaf_shape(draw, (x - 9, y - 6, x + 9, y + 8), (60, 130, 50))
    for x, y in ((18, 24), (52, 6), (86, 24)):
        bloom(draw, (x, y), 12, (210, 60, 80), (240, 200, 80), petals=5)
    return image


def frozen_tiles():
    """Frost over the glazed tiles in the courtyard's cobbles, 180 x 84: they are frozen fast until prised up."""
    image, draw = rgba(180, 84)
    draw.rounded_rectangle((0, 0, 179, 83), radius=10, fill=(210, 234, 255, 150), outline=(236, 248, 255), width=3)
    for k in range(9):
        cx, cy = 14 + (k * 41) % 156, 14 + (k * 23) % 58
        for a in range(3):
            angle = math.pi * a / 3
            dx, dy = math.cos(angle) * 9, math.sin(angle) * 9
            draw.line([(cx - dx, cy - dy), (cx + dx, cy + dy)], fill=(250, 254, 255, 230), width=2)
    return image


def soil():
    image, draw = rgba(CELL, CELL)
    shaded_box(draw, (1, 1, CELL - 2, CELL - 2), (108, 76, 50), OUTLINE, radius=6, bevel=3)
    for k in range(9):
        x, y = 8 + (k * 17) % 44, 8 + (k * 29) % 44
        draw.ellipse((x, y, x + 3, y + 2), fill=(80, 56, 36))
    return image


FLOWERS = {
    "rose": ((214, 48, 64), (120, 20, 30)),
    "primrose": ((244, 220, 80), (220, 130, 40)),
    "bluebell": ((80, 110, 226), (230, 230, 250)),
    "daisy": ((244, 244, 248), (240, 190, 40)),
}


def flower(kind):
    image, draw = rgba(CELL, CELL)
    petal, heart = FLOWERS[kind]
    leaf_shape(draw, (4, 34, 26, 52), (64, 130, 54))
    leaf_shape(draw, (34, 34, 56, 52), (64, 130, 54))
    bloom(draw, (30, 27), 22, petal, heart, petals=5 if kind in ("rose", "primrose") else 8)
    return image


def frost():
    image, draw = rgba(CELL, CELL)
    draw.rounded_rectangle((2, 2, CELL - 3, CELL - 3), radius=8, fill=(200, 230, 255, 120), outline=(230, 246, 255),
                           width=3)
    for k in range(6):
        a = math.pi * k / 3
        draw.line([(30, 30), (30 + math.cos(a) * 20, 30 + math.sin(a) * 20)], fill=(250, 254, 255, 220), width=2)
    draw.line([(8, 14), (20, 6)], fill=(255, 255, 255, 200), width=3)
    return image


def stone(cracks):
    image, draw = rgba(CELL, CELL)
    shaded_ball(draw, (4, 8, 56, 54), (140, 136, 128), OUTLINE)
    for k in range(cracks):
        x = 16 + 14 * k
        draw.line([(x, 14), (x + 6, 30), (x - 2, 46)], fill=OUTLINE, width=2)
    return image


def hedge():
    image, draw = rgba(CELL, CELL)
    shaded_box(draw, (3, 8, 57, 56), (40, 100, 44), OUTLINE, radius=12, bevel=4)
    for k in range(10):
        x, y = 10 + (k * 13) % 40, 14 + (k * 19) % 34
        leaf_shape(draw, (x - 5, y - 3, x + 5, y + 4), (70, 150, 60))
    return image


def buried_find():
    """The find waiting under the bed: an old seed tin half out of the soil, glinting."""
    image, draw = rgba(CELL, CELL)
    shaded_box(draw, (8, 18, 52, 52), (196, 150, 60), OUTLINE, radius=4)
    draw.rectangle((8, 18, 52, 26), fill=(150, 110, 40), outline=OUTLINE)
    draw.polygon([(44, 6), (47, 14), (55, 16), (47, 19), (44, 27), (41, 19), (33, 16), (41, 14)],
                 fill=(255, 250, 200), outline=(200, 170, 60))
    return image


def board():
    """The bed's frame round its 7 x 6 cells: weathered planks."""
    width, height = COLUMNS * CELL + 40, ROWS * CELL + 40
    image, draw = rgba(width, height)
    shaded_box(draw, (0, 0, width - 1, height - 1), (130, 92, 56), OUTLINE, radius=8, bevel=6)
    draw.rectangle((18, 18, width - 19, height - 19), fill=(70, 48, 30), outline=OUTLINE, width=2)
    cell = soil()
    for r in range(ROWS):
        for c in range(COLUMNS):
            image.alpha_composite(cell, (20 + c * CELL, 20 + r * CELL))
    return image


def seed_sign():
    """The launch button: a seed packet on a stake, the bed's flowers on it."""
    image, draw = rgba(90, 120)
    draw.rectangle((41, 70, 49, 118), fill=(150, 104, 60), outline=OUTLINE)
    shaded_box(draw, (8, 4, 82, 78), (230, 214, 170), OUTLINE, radius=4)
    bloom(draw, (30, 30), 14, FLOWERS["rose"][0], FLOWERS["rose"][1], petals=5)
    bloom(draw, (60, 30), 14, FLOWERS["bluebell"][0], FLOWERS["bluebell"][1])
    bloom(draw, (45, 56), 14, FLOWERS["primrose"][0], FLOWERS["primrose"][1], petals=5)
    return image


def bar_back():
    image, draw = rgba(220, 36)
    shaded_box(draw, (0, 0, 219, 35), (120, 84, 52), OUTLINE, radius=8)
    draw.rounded_rectangle((6, 8, 213, 27), radius=6, fill=(50, 34, 22))
    return image


def bar_fill():
    image, draw = rgba(220, 36)
    for x in range(220):
        draw.line([(x, 0), (x, 35)], fill=(90 + x // 4, 160, 70))
    draw.line([(0, 6), (219, 6)], fill=(200, 240, 170), width=3)
    return image


def bar_front():
    image, draw = rgba(220, 36)
    for x in (55, 110, 165):
        leaf_shape(draw, (x - 8, 0, x + 8, 12), (60, 130, 50))
    return image


def mole_hill():
    """The bed's explosive piece: a heap of dark crumbly earth, the mole's pink snout and paws poking out."""
    image, draw = rgba(CELL, CELL)
    earth = (92, 62, 40)
    draw.pieslice((2, 14, 58, 86), 180, 360, fill=scaled(earth, 0.7), outline=OUTLINE, width=2)
    draw.pieslice((6, 18, 50, 78), 190, 330, fill=earth)
    for k in range(8):
        x, y = 10 + (k * 13) % 40, 26 + (k * 7) % 18
        draw.ellipse((x, y, x + 5, y + 4), fill=scaled(earth, 1.4))
    shaded_ball(draw, (22, 16, 38, 30), (60, 56, 60), OUTLINE)
    draw.ellipse((27, 25, 33, 31), fill=(236, 150, 160), outline=OUTLINE)
    for x in (18, 36):
        draw.ellipse((x, 28, x + 7, 34), fill=(230, 160, 160), outline=OUTLINE)
    return image


def single_leaf():
    """A clipped hedge's leaf, 24 x 20, flying from the bed into the basket."""
    image, draw = rgba(24, 20)
    leaf_shape(draw, (1, 1, 22, 18), (70, 150, 60))
    return image


def basket_back():
    """The leaf basket's empty wicker, 100 x 64: the power-up's back."""
    image, draw = rgba(100, 64)
    wicker = (176, 130, 70)
    draw.arc((18, 0, 82, 44), 180, 360, fill=OUTLINE, width=6)
    draw.arc((18, 0, 82, 44), 180, 360, fill=scaled(wicker, 1.2), width=3)
    shaded_box(draw, (6, 20, 94, 62), scaled(wicker, 0.6), OUTLINE, radius=10)
    return image


def basket_leaves():
    """The basket's fill: green and russet leaves heaped inside it, shown from the left as it fills."""
    image, draw = rgba(100, 64)
    for k in range(15):
        x, y = 14 + (k % 5) * 17 + (k // 5 % 2) * 8, 26 + (k // 5) * 12
        colour = (70, 150, 60) if k % 3 else (180, 110, 50)
        leaf_shape(draw, (x - 8, y - 5, x + 8, y + 6), colour)
    return image


def basket_front():
    """The basket's woven front over the leaves: bands of wicker, the middle left open to show the fill."""
    image, draw = rgba(100, 64)
    wicker = (176, 130, 70)
    for y in (20, 54):
        shaded_box(draw, (4, y, 96, y + 9), wicker, OUTLINE, radius=4, bevel=2)
    for x in (6, 88):
        shaded_box(draw, (x, 20, x + 7, 62), wicker, OUTLINE, radius=3, bevel=2)
    return image


def bird_feeder():
    """The bird feeder hung beside the bed, 48 x 84, which the mole's and the basket's jolts set swinging."""
    image, draw = rgba(48, 84)
    wood = (150, 104, 60)
    draw.line([(24, 0), (24, 14)], fill=OUTLINE, width=2)
    draw.polygon([(2, 28), (24, 12), (46, 28)], fill=(120, 60, 44), outline=OUTLINE)
    shaded_box(draw, (8, 28, 40, 70), (220, 230, 240), OUTLINE, radius=3)
    for k in range(10):
        x, y = 12 + (k * 7) % 24, 40 + (k * 5) % 26
        draw.ellipse((x, y, x + 3, y + 3), fill=(200, 160, 80))
    shaded_box(draw, (2, 70, 46, 80), wood, OUTLINE, radius=2, bevel=2)
    return image


def write_art(folder):
    pictures = {
        "garden_background.png": garden_background(),
        "garden_watering_can.png": watering_can(),
        "garden_rake.png": rake(),
        "garden_trowel.png": trowel(),
        "garden_trowel_large.png": trowel(96, 88),
        "courtyard_garden_door.png": garden_door(),
        "courtyard_tiles_frozen.png": frozen_tiles(),
        "garden_board.png": board(),
        "garden_frost.png": frost(),
        "garden_stone_1.png": stone(2),
        "garden_hedge.png": hedge(),
        "garden_find.png": buried_find(),
        "garden_molehill.png": mole_hill(),
        "garden_basket_back.png": basket_back(),
        "garden_basket_leaves.png": basket_leaves(),
        "garden_basket_front.png": basket_front(),
        "garden_bird_feeder.png": bird_feeder(),
        "garden_leaf.png": single_leaf(),
        "garden_seed_sign.png": seed_sign(),
        "garden_shuffle_rake.png": rake(46, 110).rotate(-30, expand=True),
        "garden_bar_back.png": bar_back(),
        "garden_bar.png": bar_fill(),
        "garden_bar_front.png": bar_front(),
    }
    for kind in FLOWERS:
        pictures["garden_%s.png" % kind] = flower(kind)
    for name, image in pictures.items():
        image.save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)


if __name__ == "__main__":
    import sys
    write_art(sys.argv[1] if len(sys.argv) > 1 else
              os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "demo", "Game"))
