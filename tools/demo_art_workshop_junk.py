"""The workshop's junk drawer (tools/make-demo-art.py calls write_art): an old oak drawer lying on the floor by the
quay door, heaped with grandfather's odds and ends; seen from above, its open well with the hinged lid closed over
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


def drawer_box(draw, box, heaped):
    """The drawer seen from the front and a little above: its well, its front board with a brass pull."""
    left, top, right, bottom = box
    draw.rectangle((left, top, right, bottom), fill=shade(OAK, 0.9), outline=OUTLINE, width=2)
    draw.rectangle((left + 6, top + 6, right - 6, top + 30), fill=shade(OAK, 0.45), outline=OUTLINE)
    if heaped:
        # The junk's tops showing over the front board.
        draw.ellipse((left + 16, top + 2, left + 46, top + 28), fill=shade(TWINE, 1.0), outline=OUTLINE)
        draw.rectangle((left + 52, top + 12, left + 104, top + 22), fill=shade(IRON, 1.1), outline=OUTLINE)
        draw.pieslice((left + 96, top + 4, right - 12, top + 44), 180, 360, fill=shade((170, 172, 176), 1.0),
                      outline=OUTLINE)
    planks(draw, (left + 2, top + 32, right - 2, bottom - 2), OAK, 1)
    draw.line([(left + 2, top + 32), (right - 2, top + 32)], fill=OUTLINE, width=2)
    mid = (left + right) // 2
    draw.rounded_rectangle((mid - 18, top + 48, mid + 18, top + 58), radius=4, fill=shade(BRASS, 1.0),
                           outline=OUTLINE)
    draw.line([(mid - 14, top + 50), (mid + 14, top + 50)], fill=shade(BRASS, 1.5))


def junk_drawer(heaped):
    """The drawer on the floor (150 x 84), heaped with junk or searched."""
    picture, draw = canvas(150, 84)
    draw.ellipse((6, 70, 144, 84), fill=(0, 0, 0, 90))
    drawer_box(draw, (4, 6, 145, 76), heaped)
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
