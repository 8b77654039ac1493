"""The workshop's junk drawer (tools/make-demo-art.py calls write_art): an old oak drawer resting on a wall bracket
beside the quay door, heaped with grandfather's odds and ends; seen from above, its open well with the hinged lid closed over
its right end, the five pieces of junk that lie in it (a spool of twine, a rusty bolt, a length of pipe, a dented
tin lid and an oily rag) and the gold coin under the tin lid and the rag."""
import math
import os

from PIL import Image, ImageDraw

from demo_art_workshop_locks import BRASS, IRON, OAK, OUTLINE, planks, shade

GOLD = (222, 176, 60)
RAG = (150, 120, 96)
TWINE = (196, 170, 120)


def canvas(width, height):
    picture = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    return picture, ImageDraw.Draw(picture)


def junk_drawer(heaped):
    """The drawer on its wall bracket (84 x 70), seen from the front and a little above: its well heaped with
    junk (or searched, only a few bits left), its front board with a brass pull, the iron bracket under it."""
    picture, draw = canvas(84, 70)
    # The bracket and its shadow on the wall.
    draw.polygon([(10, 50), (74, 50), (68, 68), (16, 68)], fill=(0, 0, 0, 60))
    draw.rectangle((4, 48, 79, 53), fill=shade(IRON, 1.0), outline=OUTLINE)
    draw.line([(10, 53), (18, 66)], fill=shade(IRON, 0.8), width=3)
    draw.line([(74, 53), (66, 66)], fill=shade(IRON, 0.8), width=3)
    draw.rectangle((2, 8, 81, 48), fill=shade(OAK, 0.9), outline=OUTLINE, width=2)
    draw.rectangle((6, 11, 77, 22), fill=shade(OAK, 0.4), outline=OUTLINE)
    if heaped:
        draw.ellipse((10, 2, 28, 20), fill=shade(TWINE, 1.0), outline=OUTLINE)
        draw.rectangle((30, 10, 56, 16), fill=shade(IRON, 1.1), outline=OUTLINE)
        draw.pieslice((50, 2, 76, 28), 180, 360, fill=shade((170, 172, 176), 1.0), outline=OUTLINE)
        draw.polygon([(22, 20), (34, 8), (46, 18)], fill=shade(RAG, 1.0), outline=OUTLINE)
    else:
        draw.rectangle((54, 14, 70, 18), fill=shade(IRON, 1.1), outline=OUTLINE)
    planks(draw, (3, 23, 80, 47), OAK, 1)
    draw.line([(3, 23), (80, 23)], fill=OUTLINE, width=2)
    draw.rounded_rectangle((30, 31, 54, 38), radius=3, fill=shade(BRASS, 1.0), outline=OUTLINE)
    draw.line([(33, 32), (51, 32)], fill=shade(BRASS, 1.5))
    return picture


def junk_closeup():
    """The drawer from above (440 x 280): the dark well of boards inside its oak sides, with the lid's hinge
    line near the right end."""
    picture, draw = canvas(440, 280)
    draw.rounded_rectangle((0, 0, 439, 279), radius=10, fill=shade(OAK, 1.05), outline=OUTLINE, width=3)
    draw.rectangle((12, 12, 427, 267), fill=shade(OAK, 0.5), outline=OUTLINE, width=2)
    for x in range(12, 428, 52):
        draw.line([(x, 13), (x, 266)], fill=shade(OAK, 0.35), width=2)
    for y in range(13, 267, 6):
        draw.line([(13, y), (426, y)], fill=shade(OAK, 0.48 + 0.04 * math.sin(y * 0.7)))
    draw.line([(14, 14), (425, 14)], fill=shade(OAK, 0.25), width=4)
    return picture


def junk_lid():
    """The lid hinged shut over the drawer's right end (128 x 256): oak boards, a brass hinge, a shadow at its
    edge."""
    picture, draw = canvas(128, 256)
    draw.rectangle((0, 0, 12, 255), fill=(0, 0, 0, 80))
    planks(draw, (6, 0, 127, 255), shade(OAK, 1.1), 3)
    draw.rectangle((6, 0, 127, 255), outline=OUTLINE, width=2)
    for y in (40, 200):
        draw.rectangle((6, y - 10, 30, y + 10), fill=shade(BRASS, 1.0), outline=OUTLINE)
        draw.ellipse((14, y - 3, 20, y + 3), fill=shade(BRASS, 0.6))
    return picture


def junk_coin():
    """The gold coin (40 x 40): a milled rim and a star stamped in its face, lit from the top left."""
    picture, draw = canvas(40, 40)
    draw.ellipse((1, 1, 38, 38), fill=shade(GOLD, 0.7), outline=OUTLINE, width=2)
    draw.ellipse((4, 4, 35, 35), fill=shade(GOLD, 1.0))
    draw.ellipse((7, 6, 26, 22), fill=shade(GOLD, 1.25))
    star = [(20 + (11 if k % 2 == 0 else 5) * math.sin(k * math.pi / 5),
             20 - (11 if k % 2 == 0 else 5) * math.cos(k * math.pi / 5)) for k in range(10)]
    draw.polygon(star, fill=shade(GOLD, 0.8), outline=shade(GOLD, 0.5))
    return picture


def junk_spool():
    """A wooden spool wound with twine (56 x 56), seen from its end."""
    picture, draw = canvas(56, 56)
    draw.ellipse((2, 2, 53, 53), fill=shade(TWINE, 0.85), outline=OUTLINE, width=2)
    for radius in (20, 15, 10):
        draw.ellipse((28 - radius, 28 - radius, 28 + radius, 28 + radius), outline=shade(TWINE, 0.6))
    draw.ellipse((19, 19, 37, 37), fill=shade(OAK, 1.2), outline=OUTLINE)
    draw.ellipse((25, 25, 31, 31), fill=shade(OAK, 0.4))
    draw.arc((8, 6, 40, 34), 200, 280, fill=shade(TWINE, 1.3), width=2)
    return picture


def junk_bolt():
    """A rusty bolt with its hexagon head and a nut on its thread (72 x 30)."""
    picture, draw = canvas(72, 30)
    draw.rectangle((18, 10, 70, 20), fill=shade(IRON, 1.2), outline=OUTLINE)
    for x in range(22, 70, 4):
        draw.line([(x, 11), (x + 2, 19)], fill=shade(IRON, 0.7))
    draw.polygon([(2, 8), (8, 2), (18, 2), (18, 28), (8, 28), (2, 22)], fill=shade(IRON, 1.0), outline=OUTLINE)
    draw.line([(4, 9), (8, 4)], fill=shade(IRON, 1.8), width=2)
    draw.rectangle((46, 5, 56, 25), fill=shade((150, 90, 50), 1.0), outline=OUTLINE)
    draw.point([(30, 14), (38, 16), (60, 13)], fill=(150, 80, 40))
    return picture


def junk_pipe():
    """A length of copper pipe (110 x 34), bent at one end, with its highlight along the top."""
    picture, draw = canvas(110, 34)
    copper = (184, 108, 60)
    draw.rounded_rectangle((2, 10, 90, 26), radius=7, fill=shade(copper, 1.0), outline=OUTLINE, width=2)
    draw.pieslice((76, 2, 108, 34), 270, 90, fill=shade(copper, 0.9), outline=OUTLINE, width=2)
    draw.line([(8, 13), (86, 13)], fill=shade(copper, 1.5), width=2)
    draw.ellipse((0, 10, 10, 26), fill=shade(copper, 0.4), outline=OUTLINE)
    return picture


def junk_tin():
    """A dented tin lid (84 x 80), lit from the top left, a dent's shadow in it."""
    picture, draw = canvas(84, 80)
    tin = (176, 180, 186)
    draw.ellipse((2, 2, 81, 77), fill=shade(tin, 0.7), outline=OUTLINE, width=2)
    draw.ellipse((8, 7, 75, 71), fill=shade(tin, 1.0))
    draw.ellipse((14, 10, 52, 38), fill=shade(tin, 1.25))
    draw.chord((40, 36, 70, 64), 0, 180, fill=shade(tin, 0.75))
    draw.arc((8, 7, 75, 71), 20, 160, fill=shade(tin, 0.55), width=2)
    return picture


def junk_rag():
    """An oily rag (100 x 56), crumpled: its folds shaded, a dark stain on it."""
    picture, draw = canvas(100, 56)
    outline = [(4, 18), (20, 4), (46, 10), (70, 2), (96, 14), (90, 36), (98, 50), (60, 54), (34, 48), (8, 52),
               (14, 34)]
    draw.polygon(outline, fill=shade(RAG, 1.0), outline=OUTLINE)
    for a, b in (((20, 8), (30, 46)), ((48, 12), (56, 50)), ((72, 6), (80, 44))):
        draw.line([a, b], fill=shade(RAG, 0.7), width=3)
        draw.line([(a[0] + 3, a[1]), (b[0] + 3, b[1])], fill=shade(RAG, 1.25), width=1)
    draw.ellipse((58, 20, 84, 38), fill=shade((60, 50, 40), 1.0, 150))
    return picture


PICTURES = {
    "workshop_junk_drawer.png": lambda: junk_drawer(True),
    "workshop_junk_drawer_searched.png": lambda: junk_drawer(False),
    "workshop_junk_closeup.png": junk_closeup,
    "workshop_junk_lid.png": junk_lid,
    "workshop_junk_coin.png": junk_coin,
    "workshop_junk_spool.png": junk_spool,
    "workshop_junk_bolt.png": junk_bolt,
    "workshop_junk_pipe.png": junk_pipe,
    "workshop_junk_tin.png": junk_tin,
    "workshop_junk_rag.png": junk_rag,
}


def write_art(folder):
    for name, draw in PICTURES.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)
