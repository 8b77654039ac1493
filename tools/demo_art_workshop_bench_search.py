"""Grandfather's work bench close up (tools/make-demo-art.py calls write_art): the full-screen "Bench" scene of
workshopbench.xml, the bench top under the pegboard, drawn lit from the top left with dark outlines. The
background holds the clutter (a vice, a clock case open on its movement, tins, jars, rags, cogs, screws, wood
shavings and the rest, some forty things); twelve things to find are pictures of their own, placed at ITEMS,
each turned, scaled and tinted towards what lies around it; three covers lie over parts of some of them. The
scene's list names the things in words, so only the things and the list's board are drawn here. In the
workshop itself, the jumble in the bench drawer (once its labyrinth has opened it) is the way into the
search."""
import math
import os
import random

from PIL import Image, ImageDraw

from demo_art_attic_search import fit, new, shade, shaded_box, shaded_ellipse
from demo_art_common import gradient

OUTLINE = (28, 18, 10, 255)
STEEL = (150, 154, 164)
BRASS = (208, 164, 64)
WOOD = (150, 100, 56)
# Name: (x, y, width, height) in the scene, and how it is blended in: turned by degrees, tinted towards a
# colour by a share. workshopbench.xml places the items at the same boxes.
ITEMS = {
    "screwdriver": ((150, 478, 112, 30), 14, (120, 84, 50), 0.25),
    "pliers": ((500, 372, 76, 52), -28, (110, 80, 50), 0.25),
    "spring": ((372, 330, 62, 28), 10, (140, 110, 70), 0.30),
    "key": ((700, 514, 40, 46), 22, (150, 110, 60), 0.30),
    "tweezers": ((300, 548, 76, 20), -10, (130, 96, 60), 0.25),
    "loupe": ((904, 496, 46, 46), 0, (60, 50, 40), 0.25),
    "brush": ((36, 434, 94, 26), -22, (120, 84, 50), 0.25),
    "chisel": ((566, 92, 24, 96), 4, (120, 86, 54), 0.30),
    "hand": ((850, 330, 74, 18), -38, (90, 70, 50), 0.30),
    "nut": ((452, 470, 32, 32), 12, (110, 80, 50), 0.30),
    "compasses": ((258, 326, 46, 66), 24, (120, 84, 50), 0.25),
    "tape": ((766, 404, 52, 52), -6, (140, 100, 60), 0.25),
}
ORDER = ["screwdriver", "pliers", "spring", "key", "tweezers", "loupe", "brush", "chisel", "hand", "nut",
         "compasses", "tape"]
# Covers: an oily rag's corner over the pliers' handles, a tin's lid over the spring's end, a curl of wood
# shavings over the key's bow.
COVERS = {
    "benchho_cover_rag.png": (536, 396, 70, 44),
    "benchho_cover_lid.png": (412, 322, 44, 40),
    "benchho_cover_shavings.png": (686, 498, 40, 30),
}


# ---- The background -------------------------------------------------------------------------------------

def background():
    """The bench top from the front: the pegboard with its hung tools and a shelf of tins and jars, the bench's
    planks from 300 down to its front edge, and grandfather's clutter over them."""
    image = Image.new("RGB", (1024, 768))
    draw = ImageDraw.Draw(image)
    gradient(draw, (0, 0, 1024, 300), (150, 112, 72), (118, 86, 54))
    for y in range(18, 220, 24):
        for x in range(14 + (y // 24 % 2) * 12, 1024, 24):
            draw.ellipse((x - 2, y - 2, x + 2, y + 2), fill=(70, 50, 32))
    # The shelf along the wall.
    draw.rectangle((0, 226, 1024, 240), fill=(112, 72, 40), outline=OUTLINE)
    draw.line([(0, 228), (1024, 228)], fill=(160, 110, 66), width=2)
    draw.rectangle((0, 240, 1024, 252), fill=(70, 46, 28))
    # The bench top: planks running across, their joints and grain, the front edge and the apron below.
    gradient(draw, (0, 252, 1024, 600), (170, 120, 70), (132, 90, 52))
    for y in (330, 410, 500):
        draw.line([(0, y), (1024, y)], fill=(96, 64, 36), width=2)
    rng = random.Random(640)
    for _ in range(70):
        x, y = rng.randint(0, 1000), rng.randint(258, 590)
        draw.arc((x, y, x + rng.randint(40, 120), y + 8), 180, 360, fill=(150, 104, 60), width=1)
    draw.rectangle((0, 596, 1024, 616), fill=(110, 70, 38), outline=OUTLINE)
    gradient(draw, (0, 616, 1024, 768), (96, 62, 34), (60, 40, 24))
    clutter(draw, random.Random(641))
    return image


def cog(draw, cx, cy, r, colour, teeth=10):
    points = []
    for k in range(teeth * 2):
        a = math.pi * k / teeth
        rr = r if k % 2 == 0 else r * 0.78
        points.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    draw.polygon(points, fill=shade(colour, 1.0), outline=OUTLINE)
    draw.ellipse((cx - r * 0.5, cy - r * 0.5, cx + r * 0.5, cy + r * 0.5), outline=shade(colour, 0.6), width=2)
    draw.ellipse((cx - r * 0.16, cy - r * 0.16, cx + r * 0.16, cy + r * 0.16), fill=OUTLINE)
    draw.arc((cx - r * 0.7, cy - r * 0.7, cx + r * 0.5, cy + r * 0.5), 200, 260, fill=shade(colour, 1.5), width=2)


def tin(draw, x, y, r, colour, label=None):
    draw.rectangle((x - r, y - r * 0.9, x + r, y), fill=shade(colour, 0.9))
    draw.line([(x - r + 3, y - r * 0.85), (x - r + 3, y - 2)], fill=shade(colour, 1.4), width=3)
    draw.ellipse((x - r, y - r * 0.3, x + r, y + r * 0.3), fill=shade(colour, 0.7), outline=OUTLINE, width=2)
    draw.line([(x - r, y - r * 0.9), (x - r, y)], fill=OUTLINE, width=2)
    draw.line([(x + r, y - r * 0.9), (x + r, y)], fill=OUTLINE, width=2)
    draw.ellipse((x - r, y - r * 1.2, x + r, y - r * 0.6), fill=shade(colour, 1.15), outline=OUTLINE, width=2)
    if label:
        draw.rectangle((x - r * 0.7, y - r * 0.6, x + r * 0.7, y - r * 0.25), fill=label, outline=OUTLINE)


def jar(draw, x, y, w, h, contents):
    draw.rounded_rectangle((x, y, x + w, y + h), radius=6, fill=(170, 190, 196), outline=OUTLINE, width=2)
    draw.rounded_rectangle((x + 3, y + h * 0.35, x + w - 3, y + h - 3), radius=4, fill=contents)
    draw.line([(x + 5, y + 6), (x + 5, y + h - 8)], fill=(230, 240, 244), width=2)
    draw.rectangle((x - 2, y - 8, x + w + 2, y + 2), fill=(120, 110, 100), outline=OUTLINE)


def clutter(draw, rng):
    """Some forty things on the pegboard, the shelf and the bench; returns how many it drew."""
    count = 0
    # On the pegboard: a saw, a hammer, a spanner, a hand drill, a coil of wire, a clock face without its
    # hands, a pinned page of notes and a wooden mallet.
    draw.polygon([(30, 60), (200, 60), (200, 90), (60, 110)], fill=(190, 194, 204), outline=OUTLINE)
    for x in range(64, 200, 8):
        draw.line([(x, 90 + (200 - x) * 0.0), (x + 4, 96)], fill=(120, 124, 134), width=1)
    shaded_box(draw, (200, 50, 248, 100), WOOD, radius=8, bevel=3)
    draw.ellipse((212, 62, 236, 84), fill=(118, 86, 54), outline=OUTLINE)
    count += 1
    draw.line([(290, 40), (290, 170)], fill=OUTLINE, width=9)
    draw.line([(290, 40), (290, 170)], fill=shade(WOOD, 1.1), width=6)
    shaded_box(draw, (266, 30, 314, 52), STEEL, radius=3, bevel=2)
    count += 1
    draw.line([(350, 40), (364, 170)], fill=OUTLINE, width=11)
    draw.line([(350, 40), (364, 170)], fill=shade(STEEL, 1.0), width=7)
    draw.ellipse((336, 24, 366, 54), fill=shade(STEEL, 0.9), outline=OUTLINE, width=2)
    draw.ellipse((344, 30, 358, 46), fill=(118, 86, 54))
    count += 1
    draw.line([(420, 50), (420, 170)], fill=(90, 90, 100), width=5)
    draw.arc((400, 80, 470, 140), 270, 90, fill=(120, 120, 130), width=6)
    shaded_box(draw, (410, 34, 430, 56), (160, 40, 36), radius=3, bevel=2)
    draw.ellipse((456, 100, 478, 122), fill=(160, 40, 36), outline=OUTLINE)
    count += 1
    for k in range(6):
        draw.ellipse((490 + k * 3, 50 + k * 2, 550 - k * 3, 110 - k * 2), outline=(184, 110, 60), width=3)
    draw.ellipse((490, 50, 550, 110), outline=OUTLINE, width=1)
    count += 1
    draw.ellipse((630, 40, 730, 140), fill=(236, 226, 200), outline=OUTLINE, width=3)
    draw.ellipse((638, 48, 722, 132), outline=BRASS, width=3)
    for k in range(12):
        a = math.pi * k / 6
        draw.line([(680 + 36 * math.cos(a), 90 + 36 * math.sin(a)), (680 + 42 * math.cos(a), 90 + 42 * math.sin(a))],
                  fill=OUTLINE, width=3 if k % 3 == 0 else 1)
    draw.ellipse((676, 86, 684, 94), fill=OUTLINE)
    count += 1
    draw.polygon([(770, 40), (860, 46), (856, 170), (764, 162)], fill=(232, 224, 196), outline=(120, 100, 70))
    for k in range(7):
        y = 62 + k * 14
        draw.line([(778, y), (846, y + 2)], fill=(90, 80, 110), width=1)
    draw.ellipse((810, 38, 822, 50), fill=(180, 40, 40), outline=OUTLINE)
    count += 1
    shaded_box(draw, (900, 40, 980, 84), (130, 90, 50), radius=6, bevel=3)
    draw.line([(940, 84), (940, 180)], fill=OUTLINE, width=9)
    draw.line([(940, 84), (940, 180)], fill=shade(WOOD, 1.2), width=6)
    count += 1
    # On the shelf: tins, jars of nails and screws, an oil bottle, a box of matches, a mantel clock's case.
    for x, r, colour, label in ((40, 22, (170, 50, 44), (236, 220, 170)), (110, 18, (60, 100, 150), None),
                                (640, 20, (90, 130, 70), (236, 220, 170)), (990, 24, (190, 150, 60), None)):
        tin(draw, x, 222, r, colour, label)
        count += 1
    for x, colour in ((160, (120, 120, 130)), (206, (170, 130, 70)), (700, (96, 90, 84))):
        jar(draw, x, 172, 34, 52, colour)
        count += 1
    draw.polygon([(260, 224), (266, 170), (278, 160), (290, 170), (296, 224)], fill=(70, 110, 60), outline=OUTLINE)
    draw.rectangle((272, 146, 284, 162), fill=(140, 100, 50), outline=OUTLINE)
    count += 1
    shaded_box(draw, (320, 196, 380, 224), (200, 170, 80), radius=2, bevel=2)
    draw.rectangle((330, 202, 370, 218), fill=(170, 40, 40))
    count += 1
    shaded_box(draw, (420, 130, 520, 224), (110, 66, 36), radius=10, bevel=4)
    draw.ellipse((440, 146, 500, 206), fill=(236, 226, 200), outline=OUTLINE, width=2)
    draw.line([(470, 176), (470, 156)], fill=OUTLINE, width=2)
    draw.line([(470, 176), (486, 184)], fill=OUTLINE, width=2)
    count += 1
    for k, colour in enumerate(((120, 40, 36), (40, 70, 120), (70, 100, 50))):
        shaded_box(draw, (760 + k * 22, 150, 780 + k * 22, 224), colour, radius=2, bevel=2)
    count += 1
    shaded_box(draw, (860, 176, 950, 224), (150, 120, 80), radius=2, bevel=3)
    draw.text((880, 192), "SCREWS", fill=(40, 30, 20))
    count += 1
    # On the bench: the vice at the left, its jaws on a block of wood.
    shaded_box(draw, (20, 300, 150, 350), (70, 90, 110), radius=4, bevel=4)
    shaded_box(draw, (40, 262, 80, 304), (70, 90, 110), radius=2, bevel=3)
    shaded_box(draw, (96, 262, 136, 304), (70, 90, 110), radius=2, bevel=3)
    shaded_box(draw, (78, 270, 98, 300), (190, 150, 100), radius=1, bevel=2)
    draw.line([(10, 326), (170, 326)], fill=(50, 50, 56), width=6)
    draw.ellipse((160, 318, 178, 334), fill=(50, 50, 56), outline=OUTLINE)
    count += 1
    # The clock case open on its movement at the right, and its loose glass.
    shaded_box(draw, (820, 260, 1000, 320), (110, 66, 36), radius=8, bevel=4)
    draw.rectangle((834, 272, 986, 312), fill=(56, 36, 22))
    for cx, cy, r in ((864, 292, 16), (904, 290, 20), (950, 294, 14)):
        cog(draw, cx, cy, r, BRASS, teeth=9)
    count += 1
    draw.ellipse((940, 390, 1010, 460), fill=(190, 210, 220), outline=OUTLINE, width=2)
    draw.arc((950, 400, 990, 440), 200, 260, fill=(250, 255, 255), width=3)
    count += 1
    # Loose cogs about the bench.
    for cx, cy, r, colour in ((640, 420, 22, BRASS), (680, 452, 14, (180, 120, 60)), (220, 410, 18, STEEL),
                              (980, 560, 20, BRASS), (420, 560, 12, STEEL), (600, 560, 16, BRASS)):
        cog(draw, cx, cy, r, colour)
        count += 1
    # Rags: a grey one and an oily red one, their folds.
    draw.polygon([(460, 400), (560, 380), (620, 420), (600, 470), (500, 480), (450, 450)], fill=(140, 140, 146),
                 outline=OUTLINE)
    draw.line([(480, 420), (590, 440)], fill=(110, 110, 116), width=3)
    draw.line([(500, 460), (570, 400)], fill=(170, 170, 176), width=2)
    count += 1
    draw.polygon([(150, 520), (250, 500), (290, 540), (240, 590), (160, 580)], fill=(150, 60, 50), outline=OUTLINE)
    draw.line([(170, 540), (260, 530)], fill=(120, 40, 36), width=3)
    count += 1
    # Tins on the bench: one open with screws, one shut, a round tobacco tin of nails.
    tin(draw, 340, 420, 30, (120, 120, 130))
    for k in range(8):
        draw.line([(320 + k * 6, 394), (322 + k * 6, 402)], fill=(200, 200, 210), width=2)
    count += 1
    tin(draw, 560, 330, 26, (60, 100, 150), (236, 220, 170))
    count += 1
    draw.ellipse((840, 520, 900, 560), fill=(190, 150, 60), outline=OUTLINE, width=2)
    draw.ellipse((848, 526, 892, 552), fill=(160, 120, 50))
    count += 1
    # An oil can, a gooseneck lamp, a mug of cold tea.
    draw.polygon([(720, 300), (780, 300), (790, 370), (710, 370)], fill=(90, 110, 90), outline=OUTLINE)
    draw.line([(750, 300), (800, 250)], fill=OUTLINE, width=5)
    draw.line([(750, 300), (800, 250)], fill=(130, 150, 130), width=3)
    count += 1
    draw.ellipse((170, 380, 250, 396), fill=(60, 60, 66), outline=OUTLINE)
    draw.line([(210, 388), (200, 300), (250, 270)], fill=(60, 60, 66), width=6)
    draw.polygon([(236, 260), (286, 262), (276, 296), (246, 294)], fill=(60, 90, 60), outline=OUTLINE)
    draw.ellipse((250, 286, 274, 300), fill=(250, 230, 150))
    count += 1
    draw.rounded_rectangle((650, 330, 690, 380), radius=6, fill=(230, 230, 236), outline=OUTLINE, width=2)
    draw.arc((680, 340, 704, 366), 270, 90, fill=OUTLINE, width=4)
    draw.ellipse((652, 326, 688, 340), fill=(120, 70, 40), outline=OUTLINE)
    count += 1
    # A ruler, a pencil, sandpaper, a wood block, a notebook and a candle stub.
    draw.polygon([(380, 520), (600, 500), (602, 514), (382, 534)], fill=(220, 190, 110), outline=OUTLINE)
    for k in range(0, 220, 11):
        draw.line([(382 + k, 532 - k * 0.09), (382 + k, 526 - k * 0.09)], fill=OUTLINE, width=1)
    count += 1
    draw.line([(90, 400), (150, 380)], fill=OUTLINE, width=7)
    draw.line([(90, 400), (150, 380)], fill=(220, 180, 50), width=5)
    count += 1
    draw.polygon([(30, 520), (110, 510), (120, 570), (40, 586)], fill=(190, 170, 120), outline=OUTLINE)
    count += 1
    shaded_box(draw, (300, 460, 370, 500), (196, 150, 96), radius=2, bevel=3)
    count += 1
    shaded_box(draw, (720, 440, 820, 490), (60, 80, 60), radius=3, bevel=3)
    draw.line([(770, 442), (770, 488)], fill=(200, 190, 160), width=2)
    count += 1
    draw.rectangle((990, 340, 1010, 380), fill=(236, 226, 200), outline=OUTLINE)
    draw.ellipse((986, 374, 1014, 388), fill=(190, 150, 60), outline=OUTLINE)
    count += 1
    # A spool of brass wire and a pair of spectacles folded by it.
    shaded_ellipse(draw, (610, 470, 650, 510), (184, 110, 60))
    count += 1
    # Scattered small things: screws, nuts, washers, springs' curls of shavings.
    for _ in range(16):
        x, y = rng.randint(30, 990), rng.randint(310, 590)
        kind = rng.randint(0, 3)
        if kind == 0:
            draw.line([(x, y), (x + 14, y + 4)], fill=OUTLINE, width=4)
            draw.line([(x, y), (x + 14, y + 4)], fill=(200, 200, 210), width=2)
            draw.ellipse((x - 4, y - 4, x + 4, y + 4), fill=(180, 180, 190), outline=OUTLINE)
        elif kind == 1:
            draw.ellipse((x - 6, y - 6, x + 6, y + 6), fill=(160, 160, 170), outline=OUTLINE)
            draw.ellipse((x - 2, y - 2, x + 2, y + 2), fill=(132, 90, 52))
        elif kind == 2:
            draw.arc((x, y, x + 26, y + 14), 180, 540, fill=(230, 200, 140), width=3)
        else:
            draw.rectangle((x, y, x + 10, y + 6), fill=(200, 160, 70), outline=OUTLINE)
        count += 1
    return count


# ---- The twelve things to find, each drawn into a box of the given size ---------------------------------

def screwdriver(w, h):
    image, draw = new(w, h)
    shaded_box(draw, (0, h * 0.15, w * 0.42, h * 0.85), (190, 50, 40), radius=int(h * 0.3), bevel=3)
    draw.rectangle((w * 0.42, h * 0.35, w * 0.46, h * 0.65), fill=(160, 160, 170, 255), outline=OUTLINE)
    draw.rectangle((w * 0.46, h * 0.42, w * 0.94, h * 0.58), fill=shade(STEEL, 1.0), outline=OUTLINE)
    draw.line([(w * 0.47, h * 0.45), (w * 0.92, h * 0.45)], fill=shade(STEEL, 1.4), width=2)
    draw.polygon([(w * 0.94, h * 0.4), (w, h * 0.46), (w, h * 0.54), (w * 0.94, h * 0.6)], fill=shade(STEEL, 0.8),
                 outline=OUTLINE)
    return image


def pliers(w, h):
    image, draw = new(w, h)
    t = max(4, int(h * 0.14))
    draw.line([(w * 0.02, h * 0.2), (w * 0.5, h * 0.5), (w * 0.98, h * 0.42)], fill=OUTLINE, width=t + 4)
    draw.line([(w * 0.02, h * 0.8), (w * 0.5, h * 0.5), (w * 0.98, h * 0.58)], fill=OUTLINE, width=t + 4)
    draw.line([(w * 0.02, h * 0.2), (w * 0.46, h * 0.48)], fill=(60, 110, 170, 255), width=t)
    draw.line([(w * 0.02, h * 0.8), (w * 0.46, h * 0.52)], fill=(60, 110, 170, 255), width=t)
    draw.line([(w * 0.5, h * 0.5), (w * 0.98, h * 0.42)], fill=shade(STEEL, 1.0), width=t)
    draw.line([(w * 0.5, h * 0.5), (w * 0.98, h * 0.58)], fill=shade(STEEL, 1.0), width=t)
    draw.ellipse((w * 0.44, h * 0.4, w * 0.56, h * 0.6), fill=shade(STEEL, 0.8), outline=OUTLINE)
    return image


def spring(w, h):
    image, draw = new(w, h)
    coils = 7
    t = max(2, int(h * 0.12))
    for k in range(coils):
        x0 = w * 0.04 + k * (w * 0.92 / coils)
        box = (x0, h * 0.1, x0 + w * 0.92 / coils * 1.3, h * 0.9)
        draw.ellipse(box, outline=OUTLINE, width=t + 2)
        draw.ellipse(box, outline=shade(STEEL, 1.1), width=t)
    draw.line([(w * 0.06, h * 0.3), (w * 0.06, h * 0.7)], fill=shade(STEEL, 1.5), width=2)
    return image


def key(w, h):
    image, draw = new(w, h)
    t = max(3, int(w * 0.14))
    draw.ellipse((w * 0.1, 0, w * 0.9, h * 0.5), fill=shade(BRASS, 1.0), outline=OUTLINE, width=2)
    draw.ellipse((w * 0.32, h * 0.12, w * 0.68, h * 0.38), fill=(0, 0, 0, 0), outline=OUTLINE, width=2)
    draw.rectangle((w * 0.5 - t / 2, h * 0.48, w * 0.5 + t / 2, h * 0.98), fill=shade(BRASS, 1.0), outline=OUTLINE)
    draw.rectangle((w * 0.5 - t, h * 0.84, w * 0.5 + t, h * 0.98), fill=shade(BRASS, 0.8), outline=OUTLINE)
    draw.arc((w * 0.14, h * 0.04, w * 0.6, h * 0.3), 190, 260, fill=shade(BRASS, 1.5), width=2)
    return image


def tweezers(w, h):
    image, draw = new(w, h)
    t = max(2, int(h * 0.22))
    draw.line([(0, h * 0.5), (w * 0.98, h * 0.12)], fill=OUTLINE, width=t + 3)
    draw.line([(0, h * 0.5), (w * 0.98, h * 0.88)], fill=OUTLINE, width=t + 3)
    draw.line([(0, h * 0.5), (w * 0.98, h * 0.12)], fill=shade(STEEL, 1.2), width=t)
    draw.line([(0, h * 0.5), (w * 0.98, h * 0.88)], fill=shade(STEEL, 1.0), width=t)
    draw.ellipse((0, h * 0.3, h * 0.4, h * 0.7), fill=shade(STEEL, 0.8), outline=OUTLINE)
    return image


def loupe(w, h):
    image, draw = new(w, h)
    draw.ellipse((w * 0.05, h * 0.05, w * 0.95, h * 0.95), fill=(30, 30, 34, 255), outline=OUTLINE, width=2)
    draw.ellipse((w * 0.2, h * 0.2, w * 0.8, h * 0.8), fill=(170, 210, 230, 255), outline=OUTLINE, width=2)
    draw.arc((w * 0.26, h * 0.26, w * 0.66, h * 0.66), 190, 260, fill=(250, 255, 255, 255), width=max(2, w // 14))
    draw.arc((w * 0.07, h * 0.07, w * 0.7, h * 0.7), 200, 250, fill=(100, 100, 110, 255), width=2)
    return image


def brush(w, h):
    image, draw = new(w, h)
    draw.rounded_rectangle((0, h * 0.32, w * 0.58, h * 0.68), radius=int(h * 0.16), fill=shade(WOOD, 1.1),
                           outline=OUTLINE, width=2)
    draw.line([(w * 0.04, h * 0.42), (w * 0.54, h * 0.42)], fill=shade(WOOD, 1.5), width=2)
    draw.rectangle((w * 0.58, h * 0.22, w * 0.72, h * 0.78), fill=shade(BRASS, 1.0), outline=OUTLINE)
    draw.polygon([(w * 0.72, h * 0.18), (w * 0.99, h * 0.1), (w * 0.99, h * 0.9), (w * 0.72, h * 0.82)],
                 fill=(60, 44, 30, 255), outline=OUTLINE)
    draw.line([(w * 0.76, h * 0.3), (w * 0.96, h * 0.24)], fill=(120, 90, 60, 255), width=2)
    return image


def chisel(w, h):
    image, draw = new(w, h)
    draw.rounded_rectangle((w * 0.14, 0, w * 0.86, h * 0.5), radius=int(w * 0.3), fill=shade(WOOD, 1.0),
                           outline=OUTLINE, width=2)
    draw.line([(w * 0.32, h * 0.06), (w * 0.32, h * 0.44)], fill=shade(WOOD, 1.5), width=2)
    draw.rectangle((w * 0.26, h * 0.5, w * 0.74, h * 0.56), fill=shade(BRASS, 1.0), outline=OUTLINE)
    draw.polygon([(w * 0.3, h * 0.56), (w * 0.7, h * 0.56), (w * 0.8, h * 0.98), (w * 0.2, h * 0.98)],
                 fill=shade(STEEL, 1.0), outline=OUTLINE)
    draw.line([(w * 0.36, h * 0.6), (w * 0.3, h * 0.94)], fill=shade(STEEL, 1.5), width=2)
    return image


def clock_hand(w, h):
    image, draw = new(w, h)
    draw.polygon([(0, h * 0.5), (w * 0.2, h * 0.2), (w * 0.3, h * 0.5), (w * 0.2, h * 0.8)], fill=(30, 30, 40, 255),
                 outline=OUTLINE)
    draw.line([(w * 0.28, h * 0.5), (w * 0.82, h * 0.5)], fill=(30, 30, 40, 255), width=max(3, int(h * 0.3)))
    draw.ellipse((w * 0.76, h * 0.1, w * 0.98, h * 0.9), fill=(30, 30, 40, 255), outline=OUTLINE)
    draw.ellipse((w * 0.84, h * 0.36, w * 0.9, h * 0.64), fill=shade(BRASS, 1.2))
    return image


def nut(w, h):
    image, draw = new(w, h)
    points = [(w * 0.5 + w * 0.48 * math.cos(math.pi * k / 3), h * 0.5 + h * 0.48 * math.sin(math.pi * k / 3))
              for k in range(6)]
    draw.polygon(points, fill=shade(STEEL, 1.0), outline=OUTLINE)
    draw.polygon(points[3:5] + [(w * 0.5, h * 0.5)], fill=shade(STEEL, 1.35))
    draw.ellipse((w * 0.3, h * 0.3, w * 0.7, h * 0.7), fill=(40, 40, 44, 255), outline=OUTLINE, width=2)
    return image


def compasses(w, h):
    image, draw = new(w, h)
    t = max(3, int(w * 0.1))
    for foot in (w * 0.1, w * 0.9):
        draw.line([(w * 0.5, h * 0.14), (foot, h * 0.98)], fill=OUTLINE, width=t + 3)
        draw.line([(w * 0.5, h * 0.14), (foot, h * 0.98)], fill=shade(STEEL, 1.1), width=t)
    draw.line([(w * 0.26, h * 0.56), (w * 0.74, h * 0.56)], fill=OUTLINE, width=2)
    draw.ellipse((w * 0.36, h * 0.06, w * 0.64, h * 0.26), fill=shade(BRASS, 1.0), outline=OUTLINE, width=2)
    draw.rectangle((w * 0.46, 0, w * 0.54, h * 0.08), fill=shade(BRASS, 0.8), outline=OUTLINE)
    return image


def tape(w, h):
    image, draw = new(w, h)
    draw.rounded_rectangle((w * 0.04, h * 0.04, w * 0.86, h * 0.96), radius=int(w * 0.22), fill=(220, 180, 40, 255),
                           outline=OUTLINE, width=2)
    draw.ellipse((w * 0.22, h * 0.22, w * 0.66, h * 0.74), fill=(180, 140, 30, 255), outline=OUTLINE, width=2)
    draw.ellipse((w * 0.38, h * 0.4, w * 0.5, h * 0.56), fill=OUTLINE)
    draw.rectangle((w * 0.8, h * 0.76, w * 0.99, h * 0.92), fill=(236, 226, 180, 255), outline=OUTLINE)
    draw.arc((w * 0.1, h * 0.08, w * 0.6, h * 0.5), 190, 250, fill=(255, 236, 140, 255), width=3)
    return image


DRAW = {"screwdriver": screwdriver, "pliers": pliers, "spring": spring, "key": key, "tweezers": tweezers,
        "loupe": loupe, "brush": brush, "chisel": chisel, "hand": clock_hand, "nut": nut, "compasses": compasses,
        "tape": tape}


def scene_item(name):
    """The thing drawn at twice its size, turned, brought to its box and tinted towards the wood and rags
    around it, so that it lies in the clutter rather than on it (its outline still reads)."""
    (_, _, width, height), angle, tint, share = ITEMS[name]
    big = DRAW[name](2 * width, 2 * height).rotate(angle, resample=Image.BICUBIC, expand=True)
    image = fit(big, width, height)
    pixels = image.load()
    for py in range(image.height):
        for px in range(image.width):
            r, g, b, a = pixels[px, py]
            pixels[px, py] = (int(r + (tint[0] - r) * share), int(g + (tint[1] - g) * share),
                              int(b + (tint[2] - b) * share), a)
    return image


def cover(name):
    width, height = COVERS[name][2:]
    image, draw = new(width, height)
    if name == "benchho_cover_rag.png":
        draw.polygon([(0, 8), (width * 0.6, 0), (width - 1, height * 0.4), (width * 0.7, height - 1),
                      (width * 0.1, height * 0.8)], fill=(150, 60, 50, 255), outline=OUTLINE)
        draw.line([(8, 20), (width - 14, 24)], fill=(110, 40, 34, 255), width=3)
        draw.ellipse((width * 0.3, height * 0.4, width * 0.5, height * 0.6), fill=(60, 40, 30, 200))
    elif name == "benchho_cover_lid.png":
        draw.ellipse((0, 4, width - 1, height - 1), fill=(60, 100, 150, 255), outline=OUTLINE, width=2)
        draw.ellipse((5, 8, width - 8, height - 10), fill=(90, 130, 176, 255))
        draw.arc((8, 10, width - 16, height - 16), 200, 260, fill=(190, 210, 230, 255), width=2)
    else:
        for k in range(4):
            x = 2 + k * 9
            draw.arc((x, 2 + (k % 2) * 6, x + 16, height - 4), 150, 480, fill=(236, 206, 146, 255), width=4)
            draw.arc((x, 2 + (k % 2) * 6, x + 16, height - 4), 150, 480, fill=(150, 110, 60, 255), width=1)
    return image


def list_board():
    """The list's board: a strip of planed oak with a brass rule, the words written over it."""
    width = 736
    image, draw = new(width, 100)
    draw.rounded_rectangle((4, 6, width - 5, 95), radius=10, fill=(214, 180, 128, 255), outline=OUTLINE, width=3)
    for y in (26, 48, 72):
        draw.line([(14, y), (width - 14, y + 2)], fill=(196, 160, 108, 255), width=2)
    draw.rounded_rectangle((10, 12, width - 11, 89), radius=8, outline=(150, 110, 50, 255), width=2)
    return image


def jumble_in_drawer():
    """The bench drawer's jumble, laid over the open drawer's well in the workshop (220 x 90): tools, cogs, a
    rag and a tin heaped in it. A click on it opens the bench's search; searched, it is gone."""
    width, height = 220, 90
    image, draw = new(width, height)
    draw.polygon([(10, 80), (40, 30), (100, 20), (130, 60), (90, 86)], fill=(150, 60, 50, 255), outline=OUTLINE)
    tin(draw, 160, 70, 22, (60, 100, 150), (236, 220, 170))
    cog(draw, 70, 50, 18, BRASS)
    cog(draw, 196, 36, 14, STEEL)
    draw.line([(100, 80), (200, 60)], fill=OUTLINE, width=8)
    draw.line([(100, 80), (200, 60)], fill=(190, 50, 40, 255), width=5)
    draw.line([(20, 20), (120, 40)], fill=OUTLINE, width=6)
    draw.line([(20, 20), (120, 40)], fill=shade(STEEL, 1.1), width=3)
    for k in range(5):
        draw.ellipse((120 + k * 8, 14, 136 + k * 8, 34), outline=shade(STEEL, 1.1), width=2)
    return image


def click_point(name):
    """Where a player would click the thing: its opaque pixel nearest the box's middle that no cover hides."""
    (x, y, width, height) = ITEMS[name][0]
    alpha = scene_item(name).getchannel("A")
    best = None
    for py in range(height):
        for px in range(width):
            if alpha.getpixel((px, py)) < 220:
                continue
            sx, sy = x + px, y + py
            if any(cx <= sx < cx + cw and cy <= sy < cy + ch for cx, cy, cw, ch in COVERS.values()):
                continue
            d = (px - width / 2) ** 2 + (py - height / 2) ** 2
            if best is None or d < best[0]:
                best = (d, sx, sy)
    return best[1], best[2]


def write_art(folder):
    def save(image, name):
        image.save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)

    save(background(), "workshopbench_background.png")
    save(list_board(), "benchho_list.png")
    for name in ORDER:
        save(scene_item(name), "benchho_%s.png" % name)
    for name in COVERS:
        save(cover(name), name)
    save(jumble_in_drawer(), "workshop_bench_jumble.png")


if __name__ == "__main__":
    for thing in ORDER:
        print(thing, click_point(thing))
