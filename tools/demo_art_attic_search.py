"""The heap under the attic's eaves (tools/make-demo-art.py calls write_art): the full-screen "Heap" scene of
atticheap.xml, grandfather's lumber piled under the sloping roof, drawn lit from the top left with dark
outlines. The background holds the clutter (trunks, hat boxes, stacked books, frames, a rocking horse, a
birdcage, a gramophone and the rest, some forty things); twelve things to find are pictures of their own,
placed at ITEMS, each turned, scaled and tinted towards what lies around it; three covers lie over parts of
some of them. The scene's list shows each thing as a dark silhouette (atticho_sil_*.png) until it is found,
when its coloured picture (atticho_slot_*.png) fills the shape."""
import math
import os
import random

from PIL import Image, ImageDraw

from demo_art_common import gradient

OUTLINE = (28, 18, 10, 255)
# Name: (x, y, width, height) in the scene, and how it is blended in: turned by degrees, tinted towards a
# colour by a share. atticheap.xml places the items at the same boxes.
ITEMS = {
    "candlestick": ((132, 360, 44, 78), -12, (120, 84, 50), 0.30),
    "sailboat": ((612, 300, 70, 66), 10, (150, 110, 70), 0.25),
    "horseshoe": ((452, 470, 50, 50), 34, (92, 64, 40), 0.35),
    "hourglass": ((826, 214, 36, 60), -8, (120, 84, 50), 0.25),
    "soldier": ((300, 246, 26, 62), 16, (140, 40, 36), 0.30),
    "top": ((728, 488, 46, 46), 0, (92, 64, 40), 0.30),
    "bell": ((540, 168, 44, 50), -20, (170, 130, 70), 0.30),
    "teapot": ((900, 430, 68, 52), 6, (70, 90, 120), 0.30),
    "fan": ((360, 420, 72, 44), -24, (160, 120, 80), 0.25),
    "anchor": ((224, 150, 48, 58), 18, (110, 100, 90), 0.35),
    "pipe": ((664, 420, 58, 30), -30, (92, 64, 40), 0.30),
    "boot": ((60, 500, 54, 60), 8, (80, 56, 36), 0.35),
}
ORDER = ["candlestick", "sailboat", "horseshoe", "hourglass", "soldier", "top", "bell", "teapot", "fan",
         "anchor", "pipe", "boot"]
# Covers: a shawl's fringe over the horseshoe's heel, a hat box's lid over the teapot's spout, a book's corner
# over the boot's toe.
COVERS = {
    "atticho_cover_shawl.png": (440, 500, 80, 34),
    "atticho_cover_lid.png": (880, 456, 50, 40),
    "atticho_cover_book.png": (90, 536, 64, 40),
}
# The list's cells: each silhouette is SLOT x SLOT.
SLOT = 48


def shade(colour, factor):
    return tuple(max(0, min(255, int(c * factor))) for c in colour[:3]) + (255,)


def shaded_box(draw, box, colour, radius=0, bevel=3):
    left, top, right, bottom = box
    draw.rounded_rectangle(box, radius=radius, fill=shade(colour, 0.6))
    draw.rounded_rectangle((left, top, right - bevel, bottom - bevel), radius=radius, fill=shade(colour, 1.3))
    draw.rounded_rectangle((left + bevel, top + bevel, right - bevel, bottom - bevel), radius=radius,
                           fill=shade(colour, 1.0))
    draw.rounded_rectangle(box, radius=radius, outline=OUTLINE, width=2)


def shaded_ellipse(draw, box, colour):
    left, top, right, bottom = box
    draw.ellipse(box, fill=shade(colour, 0.65), outline=OUTLINE, width=2)
    w, h = right - left, bottom - top
    draw.ellipse((left + w * 0.12, top + h * 0.1, right - w * 0.22, bottom - h * 0.25), fill=shade(colour, 1.0))
    draw.ellipse((left + w * 0.25, top + h * 0.18, left + w * 0.45, top + h * 0.36), fill=shade(colour, 1.45))


# ---- The background -------------------------------------------------------------------------------------

def background():
    """The attic's corner under the eaves: the roof's boards sloping from the top left, two rafters, the plank
    floor, and the heap of grandfather's things along the walls and over the floor."""
    image = Image.new("RGB", (1024, 768))
    draw = ImageDraw.Draw(image)
    gradient(draw, (0, 0, 1024, 768), (92, 66, 44), (58, 40, 26))
    # The roof's boards under the slope and two rafters.
    for i in range(14):
        y = 20 + i * 22
        draw.line([(0, y), (1024, y - 60)], fill=(70, 48, 30), width=2)
    for x in (180, 760):
        draw.polygon([(x, 0), (x + 36, 0), (x + 66, 330), (x + 30, 330)], fill=(110, 76, 46), outline=OUTLINE)
        draw.line([(x + 8, 0), (x + 36, 320)], fill=(140, 100, 62), width=3)
    # The plank floor from 330 down, its boards' joints and nail heads.
    gradient(draw, (0, 330, 1024, 768), (120, 86, 54), (84, 58, 36))
    for i in range(12):
        y = 336 + i * 36
        draw.line([(0, y), (1024, y)], fill=(70, 48, 30), width=2)
        for x in range(40 + (i % 2) * 90, 1024, 180):
            draw.line([(x, y), (x, y + 36)], fill=(70, 48, 30), width=1)
            draw.ellipse((x + 6, y + 4, x + 9, y + 7), fill=(50, 40, 30))
    clutter(draw, random.Random(630))
    return image


def clutter(draw, rng):
    """Some forty things heaped in the picture; returns how many it drew."""
    count = 0
    # Two trunks with iron bands and clasps, and a third's lid behind them.
    for box, colour in (((20, 260, 250, 380), (110, 60, 34)), ((760, 300, 1010, 420), (60, 80, 100)),
                        ((560, 236, 760, 300), (120, 90, 50))):
        shaded_box(draw, box, colour, radius=6, bevel=4)
        for t in (0.25, 0.75):
            x = int(box[0] + (box[2] - box[0]) * t)
            draw.rectangle((x - 5, box[1], x + 5, box[3]), fill=(70, 70, 74), outline=OUTLINE)
        cx = (box[0] + box[2]) // 2
        draw.rectangle((cx - 9, box[1] + 8, cx + 9, box[1] + 26), fill=(200, 160, 60), outline=OUTLINE)
        count += 1
    # Hat boxes, round, striped, stacked.
    for x, y, r, colour in ((420, 300, 48, (170, 60, 80)), (420, 250, 40, (60, 120, 110)), (930, 250, 46,
                                                                                             (190, 160, 90))):
        draw.ellipse((x - r, y - 14, x + r, y + 14), fill=shade(colour, 0.6), outline=OUTLINE, width=2)
        draw.rectangle((x - r, y - 40, x + r, y), fill=shade(colour, 1.0))
        for k in range(-r + 8, r, 16):
            draw.line([(x + k, y - 40), (x + k, y)], fill=shade(colour, 1.3), width=4)
        draw.line([(x - r, y - 40), (x - r, y)], fill=OUTLINE, width=2)
        draw.line([(x + r, y - 40), (x + r, y)], fill=OUTLINE, width=2)
        draw.ellipse((x - r, y - 54, x + r, y - 26), fill=shade(colour, 1.15), outline=OUTLINE, width=2)
        count += 1
    # Stacks of books, spines of many colours.
    for x, y, n in ((270, 560, 5), (560, 590, 4), (980, 560, 3)):
        for k in range(n):
            w = rng.randint(70, 96)
            colour = rng.choice([(120, 40, 36), (40, 70, 120), (70, 100, 50), (140, 110, 50), (90, 50, 90)])
            shaded_box(draw, (x - w // 2 + rng.randint(-6, 6), y - 18 * (k + 1), x + w // 2, y - 18 * k), colour,
                       radius=2, bevel=2)
        count += 1
    # Picture frames leaning on the wall: a landscape and a portrait.
    for box, inner in (((300, 120, 420, 210), (90, 130, 160)), ((640, 100, 730, 220), (120, 100, 80))):
        shaded_box(draw, box, (170, 130, 60), radius=2, bevel=4)
        draw.rectangle((box[0] + 12, box[1] + 12, box[2] - 12, box[3] - 12), fill=inner, outline=OUTLINE)
        count += 1
    draw.polygon([(312, 190), (340, 160), (370, 182), (400, 150), (408, 198), (312, 198)], fill=(70, 110, 60))
    draw.ellipse((675, 126, 697, 150), fill=(220, 190, 160), outline=OUTLINE)
    draw.rectangle((668, 150, 704, 208), fill=(60, 50, 70))
    # A rocking horse.
    draw.arc((440, 360, 600, 440), 20, 160, fill=(110, 70, 40), width=8)
    shaded_ellipse(draw, (470, 330, 560, 380), (200, 190, 180))
    draw.polygon([(548, 340), (590, 300), (600, 316), (566, 352)], fill=(200, 190, 180), outline=OUTLINE)
    for x in (484, 540):
        draw.line([(x, 370), (x - 6, 412)], fill=OUTLINE, width=6)
    draw.line([(470, 340), (452, 368)], fill=(60, 40, 30), width=5)
    count += 1
    # A birdcage hanging from the rafter.
    draw.line([(800, 0), (800, 60)], fill=OUTLINE, width=2)
    draw.arc((760, 60, 840, 140), 180, 360, fill=(200, 160, 60), width=3)
    for x in range(764, 840, 10):
        draw.line([(x, 100), (x, 170)], fill=(200, 160, 60), width=2)
    draw.rectangle((756, 168, 844, 176), fill=(170, 130, 50), outline=OUTLINE)
    count += 1
    # A gramophone with its horn.
    shaded_box(draw, (860, 500, 960, 560), (120, 70, 40), radius=3)
    draw.polygon([(900, 500), (930, 430), (1000, 400), (1010, 470), (940, 460)], fill=(200, 160, 60),
                 outline=OUTLINE)
    draw.ellipse((980, 398, 1016, 474), fill=(150, 110, 40), outline=OUTLINE)
    count += 1
    # A dress form on its stand.
    shaded_ellipse(draw, (40, 90, 120, 200), (180, 170, 150))
    draw.line([(80, 200), (80, 250)], fill=OUTLINE, width=5)
    draw.line([(60, 252), (100, 252)], fill=OUTLINE, width=5)
    count += 1
    # A wicker basket, a bucket, a watering can's shape, jars.
    draw.rounded_rectangle((600, 520, 690, 580), radius=10, fill=(190, 150, 90), outline=OUTLINE, width=2)
    for k in range(604, 690, 8):
        draw.line([(k, 522), (k + 4, 578)], fill=(150, 110, 60), width=2)
    draw.arc((610, 490, 680, 560), 180, 360, fill=(150, 110, 60), width=5)
    count += 1
    draw.polygon([(180, 470), (240, 470), (232, 540), (188, 540)], fill=(130, 130, 140), outline=OUTLINE)
    draw.arc((184, 440, 236, 500), 180, 360, fill=OUTLINE, width=2)
    count += 1
    for x, colour in ((700, (90, 140, 90)), (726, (160, 110, 60)), (752, (120, 120, 160))):
        shaded_box(draw, (x, 190, x + 22, 232), colour, radius=4, bevel=2)
        draw.rectangle((x + 3, 184, x + 19, 192), fill=(160, 130, 90), outline=OUTLINE)
        count += 1
    # A rolled carpet, a broom, a fishing rod, an umbrella, a walking stick, leaning or lying.
    draw.line([(500, 620), (780, 640)], fill=(150, 40, 40), width=26)
    draw.line([(500, 612), (780, 632)], fill=(190, 80, 60), width=6)
    draw.ellipse((768, 620, 796, 656), fill=(120, 30, 30), outline=OUTLINE)
    count += 1
    draw.line([(140, 420), (260, 210)], fill=(150, 110, 60), width=5)
    draw.polygon([(120, 440), (150, 410), (170, 460), (130, 480)], fill=(200, 170, 90), outline=OUTLINE)
    count += 1
    draw.line([(330, 620), (470, 340)], fill=(80, 60, 40), width=3)
    draw.ellipse((380, 520, 398, 538), outline=(180, 180, 190), width=3)
    count += 1
    draw.line([(870, 180), (960, 380)], fill=(40, 40, 50), width=4)
    draw.arc((860, 170, 890, 200), 180, 360, fill=(40, 40, 50), width=4)
    count += 1
    # A chair on its side, a drum, a violin case, a kite, a mirror and a wall clock.
    draw.rectangle((250, 390, 340, 410), fill=(120, 80, 44), outline=OUTLINE)
    for x in (256, 330):
        draw.line([(x, 410), (x + 10, 470)], fill=(100, 66, 36), width=6)
    count += 1
    draw.ellipse((780, 540, 860, 570), fill=(200, 60, 50), outline=OUTLINE, width=2)
    draw.rectangle((780, 500, 860, 555), fill=(200, 60, 50))
    for k in range(784, 860, 14):
        draw.line([(k, 500), (k + 10, 555)], fill=(230, 210, 160), width=2)
    draw.ellipse((780, 486, 860, 514), fill=(235, 225, 200), outline=OUTLINE, width=2)
    count += 1
    draw.polygon([(130, 600), (170, 560), (420, 640), (390, 680)], fill=(60, 40, 30), outline=OUTLINE)
    draw.ellipse((140, 580, 200, 630), fill=(70, 48, 34), outline=OUTLINE)
    count += 1
    draw.polygon([(480, 60), (520, 20), (560, 60), (520, 120)], fill=(220, 80, 60), outline=OUTLINE)
    draw.line([(480, 60), (560, 60)], fill=OUTLINE, width=1)
    draw.line([(520, 20), (520, 120)], fill=OUTLINE, width=1)
    draw.line([(520, 120), (500, 160), (530, 190)], fill=(230, 220, 190), width=2)
    count += 1
    draw.ellipse((940, 60, 1010, 180), fill=(170, 130, 60), outline=OUTLINE, width=2)
    draw.ellipse((950, 72, 1000, 168), fill=(170, 190, 200))
    draw.line([(960, 90), (975, 80)], fill=(240, 250, 255), width=3)
    count += 1
    draw.ellipse((360, 40, 420, 100), fill=(235, 225, 200), outline=OUTLINE, width=3)
    draw.line([(390, 70), (390, 50)], fill=OUTLINE, width=2)
    draw.line([(390, 70), (404, 76)], fill=OUTLINE, width=2)
    count += 1
    # Scattered small things: buttons, marbles, spools, corks, letters and cards.
    for _ in range(12):
        x, y = rng.randint(40, 980), rng.randint(350, 590)
        kind = rng.randint(0, 3)
        if kind == 0:
            r = rng.randint(5, 9)
            draw.ellipse((x - r, y - r, x + r, y + r), fill=rng.choice([(60, 90, 160), (170, 50, 50), (60, 140, 70)]),
                         outline=OUTLINE)
            draw.ellipse((x - r // 2, y - r // 2, x, y), fill=(240, 240, 240))
        elif kind == 1:
            draw.rectangle((x, y, x + 14, y + 18), fill=(200, 180, 140), outline=OUTLINE)
            draw.rectangle((x + 2, y + 5, x + 12, y + 13), fill=rng.choice([(150, 40, 40), (40, 60, 130)]))
        elif kind == 2:
            draw.polygon([(x, y), (x + 34, y - 4), (x + 38, y + 22), (x + 4, y + 26)], fill=(230, 220, 190),
                         outline=(120, 100, 70))
        else:
            draw.rounded_rectangle((x, y, x + 12, y + 16), radius=3, fill=(190, 150, 100), outline=OUTLINE)
        count += 1
    return count


# ---- The twelve things to find, each drawn into a box of the given size ---------------------------------

def new(width, height):
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    return image, ImageDraw.Draw(image)


def candlestick(w, h):
    image, draw = new(w, h)
    brass = (210, 165, 60)
    draw.ellipse((w * 0.1, h * 0.84, w * 0.9, h * 0.98), fill=shade(brass, 0.7), outline=OUTLINE, width=2)
    draw.rectangle((w * 0.4, h * 0.4, w * 0.6, h * 0.88), fill=shade(brass, 1.0), outline=OUTLINE, width=2)
    draw.line([(w * 0.45, h * 0.42), (w * 0.45, h * 0.84)], fill=shade(brass, 1.4), width=max(1, int(w * 0.05)))
    draw.ellipse((w * 0.22, h * 0.36, w * 0.78, h * 0.46), fill=shade(brass, 0.9), outline=OUTLINE, width=2)
    draw.rectangle((w * 0.36, h * 0.1, w * 0.64, h * 0.4), fill=(240, 232, 210, 255), outline=OUTLINE, width=2)
    draw.line([(w * 0.5, h * 0.1), (w * 0.5, h * 0.03)], fill=OUTLINE, width=2)
    return image


def sailboat(w, h):
    image, draw = new(w, h)
    draw.polygon([(w * 0.05, h * 0.7), (w * 0.95, h * 0.7), (w * 0.8, h * 0.95), (w * 0.2, h * 0.95)],
                 fill=(150, 60, 40, 255), outline=OUTLINE)
    draw.line([(w * 0.1, h * 0.76), (w * 0.9, h * 0.76)], fill=(230, 200, 120, 255), width=max(1, int(h * 0.04)))
    draw.line([(w * 0.5, h * 0.05), (w * 0.5, h * 0.72)], fill=OUTLINE, width=max(2, int(w * 0.04)))
    draw.polygon([(w * 0.53, h * 0.08), (w * 0.9, h * 0.62), (w * 0.53, h * 0.62)], fill=(240, 236, 220, 255),
                 outline=OUTLINE)
    draw.polygon([(w * 0.47, h * 0.18), (w * 0.47, h * 0.62), (w * 0.15, h * 0.62)], fill=(220, 214, 196, 255),
                 outline=OUTLINE)
    return image


def horseshoe(w, h):
    image, draw = new(w, h)
    iron = (130, 130, 140)
    t = max(4, int(w * 0.2))
    draw.arc((w * 0.08, h * 0.05, w * 0.92, h * 0.95), 160, 380, fill=OUTLINE, width=t + 4)
    draw.arc((w * 0.1, h * 0.07, w * 0.9, h * 0.93), 160, 380, fill=iron + (255,), width=t)
    draw.arc((w * 0.14, h * 0.1, w * 0.6, h * 0.6), 190, 250, fill=(210, 210, 220, 255), width=max(1, t // 3))
    for a in (190, 230, 310, 350):
        r = math.radians(a)
        x, y = w * 0.5 + w * 0.32 * math.cos(r), h * 0.5 + h * 0.32 * math.sin(r)
        draw.ellipse((x - 2, y - 2, x + 2, y + 2), fill=OUTLINE)
    return image


def hourglass(w, h):
    image, draw = new(w, h)
    wood = (140, 90, 50)
    shaded_box(draw, (0, 0, w - 1, h * 0.1), wood, radius=2, bevel=2)
    shaded_box(draw, (0, h * 0.9, w - 1, h - 1), wood, radius=2, bevel=2)
    draw.polygon([(w * 0.15, h * 0.1), (w * 0.85, h * 0.1), (w * 0.55, h * 0.5), (w * 0.85, h * 0.9),
                  (w * 0.15, h * 0.9), (w * 0.45, h * 0.5)], fill=(200, 225, 235, 200), outline=OUTLINE)
    draw.polygon([(w * 0.25, h * 0.9), (w * 0.75, h * 0.9), (w * 0.5, h * 0.7)], fill=(225, 190, 110, 255))
    draw.polygon([(w * 0.3, h * 0.2), (w * 0.7, h * 0.2), (w * 0.5, h * 0.45)], fill=(225, 190, 110, 255))
    for x in (w * 0.08, w * 0.92):
        draw.line([(x, h * 0.1), (x, h * 0.9)], fill=shade(wood, 0.8), width=max(2, int(w * 0.08)))
    return image


def soldier(w, h):
    image, draw = new(w, h)
    draw.rectangle((w * 0.25, h * 0.0, w * 0.75, h * 0.2), fill=(30, 30, 40, 255), outline=OUTLINE)
    draw.ellipse((w * 0.25, h * 0.16, w * 0.75, h * 0.32), fill=(230, 190, 160, 255), outline=OUTLINE)
    draw.rectangle((w * 0.2, h * 0.32, w * 0.8, h * 0.62), fill=(180, 40, 36, 255), outline=OUTLINE)
    draw.line([(w * 0.5, h * 0.34), (w * 0.5, h * 0.6)], fill=(230, 200, 90, 255), width=2)
    draw.rectangle((w * 0.22, h * 0.62, w * 0.48, h * 0.95), fill=(40, 50, 100, 255), outline=OUTLINE)
    draw.rectangle((w * 0.52, h * 0.62, w * 0.78, h * 0.95), fill=(40, 50, 100, 255), outline=OUTLINE)
    draw.line([(w * 0.9, h * 0.05), (w * 0.9, h * 0.7)], fill=(90, 60, 30, 255), width=max(2, int(w * 0.1)))
    return image


def top(w, h):
    image, draw = new(w, h)
    draw.polygon([(w * 0.05, h * 0.4), (w * 0.95, h * 0.4), (w * 0.5, h * 0.98)], fill=(60, 110, 170, 255),
                 outline=OUTLINE)
    draw.ellipse((w * 0.05, h * 0.28, w * 0.95, h * 0.52), fill=(200, 60, 50, 255), outline=OUTLINE, width=2)
    draw.polygon([(w * 0.2, h * 0.48), (w * 0.8, h * 0.48), (w * 0.5, h * 0.85)], fill=(240, 200, 80, 255))
    draw.rectangle((w * 0.44, h * 0.02, w * 0.56, h * 0.32), fill=(140, 90, 50, 255), outline=OUTLINE)
    draw.arc((w * 0.15, h * 0.3, w * 0.6, h * 0.5), 190, 250, fill=(255, 230, 210, 255), width=2)
    return image


def bell(w, h):
    image, draw = new(w, h)
    brass = (215, 170, 70)
    draw.rectangle((w * 0.42, 0, w * 0.58, h * 0.3), fill=(100, 60, 30, 255), outline=OUTLINE)
    draw.polygon([(w * 0.3, h * 0.3), (w * 0.7, h * 0.3), (w * 0.82, h * 0.78), (w * 0.96, h * 0.88),
                  (w * 0.04, h * 0.88), (w * 0.18, h * 0.78)], fill=shade(brass, 1.0), outline=OUTLINE)
    draw.line([(w * 0.34, h * 0.36), (w * 0.24, h * 0.8)], fill=shade(brass, 1.4), width=max(2, int(w * 0.07)))
    draw.ellipse((w * 0.42, h * 0.84, w * 0.58, h * 1.0 - 1), fill=shade(brass, 0.6), outline=OUTLINE)
    return image


def teapot(w, h):
    image, draw = new(w, h)
    china = (230, 235, 245)
    draw.polygon([(w * 0.75, h * 0.55), (w * 0.98, h * 0.25), (w * 0.9, h * 0.22), (w * 0.72, h * 0.42)],
                 fill=china + (255,), outline=OUTLINE)
    draw.arc((w * 0.0, h * 0.3, w * 0.3, h * 0.75), 90, 270, fill=OUTLINE, width=max(3, int(w * 0.06)))
    shaded_ellipse(draw, (w * 0.15, h * 0.25, w * 0.82, h * 0.98), china)
    draw.line([(w * 0.22, h * 0.62), (w * 0.76, h * 0.62)], fill=(60, 90, 160, 255), width=max(2, int(h * 0.06)))
    draw.ellipse((w * 0.3, h * 0.14, w * 0.66, h * 0.32), fill=china + (255,), outline=OUTLINE, width=2)
    draw.ellipse((w * 0.44, h * 0.04, w * 0.52, h * 0.16), fill=(60, 90, 160, 255), outline=OUTLINE)
    return image


def fan(w, h):
    image, draw = new(w, h)
    cx, cy = w * 0.5, h * 0.95
    r = min(w * 0.5, h * 0.92)
    draw.pieslice((cx - r, cy - r, cx + r, cy + r), 190, 350, fill=(200, 70, 90, 255), outline=OUTLINE)
    for a in range(190, 351, 16):
        rad = math.radians(a)
        draw.line([(cx, cy), (cx + r * math.cos(rad), cy + r * math.sin(rad))], fill=(120, 30, 50, 255), width=1)
    draw.pieslice((cx - r * 0.55, cy - r * 0.55, cx + r * 0.55, cy + r * 0.55), 190, 350, fill=(240, 220, 180, 255),
                  outline=OUTLINE)
    draw.arc((cx - r * 0.85, cy - r * 0.85, cx + r * 0.85, cy + r * 0.85), 200, 250, fill=(250, 200, 200, 255),
             width=2)
    draw.ellipse((cx - 3, cy - 3, cx + 3, cy + 3), fill=OUTLINE)
    return image


def anchor(w, h):
    image, draw = new(w, h)
    iron = (90, 96, 110)
    t = max(3, int(w * 0.12))
    draw.ellipse((w * 0.38, 0, w * 0.62, h * 0.2), outline=OUTLINE, width=t)
    draw.line([(w * 0.5, h * 0.16), (w * 0.5, h * 0.92)], fill=OUTLINE, width=t + 2)
    draw.line([(w * 0.5, h * 0.16), (w * 0.5, h * 0.92)], fill=iron + (255,), width=t)
    draw.line([(w * 0.2, h * 0.3), (w * 0.8, h * 0.3)], fill=iron + (255,), width=t)
    draw.arc((w * 0.06, h * 0.38, w * 0.94, h * 0.98), 20, 160, fill=OUTLINE, width=t + 2)
    draw.arc((w * 0.06, h * 0.38, w * 0.94, h * 0.98), 20, 160, fill=iron + (255,), width=t)
    draw.line([(w * 0.48, h * 0.2), (w * 0.48, h * 0.8)], fill=(170, 176, 190, 255), width=max(1, t // 3))
    return image


def pipe(w, h):
    image, draw = new(w, h)
    wood = (130, 74, 40)
    draw.line([(w * 0.0, h * 0.2), (w * 0.66, h * 0.4)], fill=OUTLINE, width=max(4, int(h * 0.22)))
    draw.line([(w * 0.02, h * 0.2), (w * 0.64, h * 0.4)], fill=(30, 30, 30, 255), width=max(2, int(h * 0.14)))
    draw.rounded_rectangle((w * 0.6, h * 0.1, w * 0.98, h * 0.98), radius=int(w * 0.08), fill=shade(wood, 1.0),
                           outline=OUTLINE, width=2)
    draw.line([(w * 0.66, h * 0.2), (w * 0.66, h * 0.8)], fill=shade(wood, 1.45), width=max(2, int(w * 0.05)))
    draw.ellipse((w * 0.62, h * 0.04, w * 0.96, h * 0.26), fill=(40, 30, 20, 255), outline=OUTLINE)
    return image


def boot(w, h):
    image, draw = new(w, h)
    leather = (90, 56, 32)
    draw.polygon([(w * 0.2, 0), (w * 0.62, 0), (w * 0.62, h * 0.62), (w * 0.98, h * 0.78), (w * 0.98, h * 0.95),
                  (w * 0.08, h * 0.95), (w * 0.2, h * 0.6)], fill=shade(leather, 1.0), outline=OUTLINE)
    draw.line([(w * 0.28, h * 0.05), (w * 0.26, h * 0.6)], fill=shade(leather, 1.5), width=max(2, int(w * 0.06)))
    draw.rectangle((w * 0.06, h * 0.88, w * 0.99, h * 0.99), fill=(40, 26, 16, 255), outline=OUTLINE)
    for k in range(4):
        y = h * (0.12 + k * 0.12)
        draw.line([(w * 0.52, y), (w * 0.66, y + 4)], fill=(230, 220, 190, 255), width=2)
    return image


DRAW = {"candlestick": candlestick, "sailboat": sailboat, "horseshoe": horseshoe, "hourglass": hourglass,
        "soldier": soldier, "top": top, "bell": bell, "teapot": teapot, "fan": fan, "anchor": anchor,
        "pipe": pipe, "boot": boot}


def fit(big, width, height):
    """The picture cropped to what it draws and scaled into the box, centred."""
    box = big.getbbox()
    if box:
        big = big.crop(box)
    scale = min(width / float(big.width), height / float(big.height))
    small = big.resize((max(1, int(big.width * scale)), max(1, int(big.height * scale))), Image.LANCZOS)
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    image.alpha_composite(small, ((width - small.width) // 2, (height - small.height) // 2))
    return image


def scene_item(name):
    """The thing drawn at twice its size, turned, brought to its box and tinted towards the colour around it,
    so that it sits in the heap rather than on it (its outline still reads)."""
    (x, y, width, height), angle, tint, share = ITEMS[name]
    big = DRAW[name](2 * width, 2 * height).rotate(angle, resample=Image.BICUBIC, expand=True)
    image = fit(big, width, height)
    pixels = image.load()
    for py in range(image.height):
        for px in range(image.width):
            r, g, b, a = pixels[px, py]
            pixels[px, py] = (int(r + (tint[0] - r) * share), int(g + (tint[1] - g) * share),
                              int(b + (tint[2] - b) * share), a)
    return image


def slot_picture(name):
    """The thing upright and untinted in a list cell: what the silhouette turns into once it is found."""
    (_, _, width, height), _, _, _ = ITEMS[name]
    return fit(DRAW[name](4 * width, 4 * height), SLOT - 6, SLOT - 6).resize((SLOT - 6, SLOT - 6))


def in_cell(picture):
    image = Image.new("RGBA", (SLOT, SLOT), (0, 0, 0, 0))
    image.alpha_composite(picture, (3, 3))
    return image


def silhouette(name):
    """The thing's shape filled dark brown with a lighter rim: the list shows what to look for, not its
    colours."""
    shape = slot_picture(name)
    alpha = shape.getchannel("A").point(lambda a: 255 if a > 60 else 0)
    rim = Image.new("RGBA", shape.size, (120, 92, 60, 255))
    dark = Image.new("RGBA", shape.size, (44, 30, 20, 255))
    image = Image.new("RGBA", shape.size, (0, 0, 0, 0))
    image.paste(rim, (0, 0), alpha)
    inner = alpha.resize((shape.width - 4, shape.height - 4))
    image.paste(dark.crop((0, 0, inner.width, inner.height)), (2, 2), inner)
    return in_cell(image)


def cover(name):
    width, height = COVERS[name][2:]
    image, draw = new(width, height)
    if name == "atticho_cover_shawl.png":
        draw.rounded_rectangle((0, 0, width - 1, height - 12), radius=6, fill=(150, 60, 80, 255), outline=OUTLINE)
        for x in range(4, width - 2, 6):
            draw.line([(x, height - 12), (x + 2, height - 1)], fill=(200, 120, 130, 255), width=2)
        draw.line([(6, 8), (width - 8, 8)], fill=(200, 110, 130, 255), width=3)
    elif name == "atticho_cover_lid.png":
        draw.ellipse((0, 0, width - 1, height - 1), fill=(190, 160, 90, 255), outline=OUTLINE, width=2)
        draw.ellipse((6, 5, width - 10, height - 12), fill=(215, 190, 120, 255))
    else:
        shaded_box(draw, (0, 0, width - 1, height - 1), (40, 70, 120), radius=2, bevel=3)
        draw.line([(4, 8), (width - 6, 8)], fill=(230, 210, 150, 255), width=2)
    return image


def list_strip():
    """The list's strip: dark boards with a brass rule, the silhouettes in a row along it."""
    width = 736
    image, draw = new(width, 100)
    draw.rounded_rectangle((4, 6, width - 5, 95), radius=10, fill=(96, 66, 40, 255), outline=OUTLINE, width=3)
    for y in (30, 54, 78):
        draw.line([(12, y), (width - 12, y)], fill=(76, 52, 32, 255), width=2)
    draw.rounded_rectangle((10, 12, width - 11, 89), radius=8, outline=(200, 160, 70, 255), width=2)
    return image


def heap_in_the_room():
    """In the attic itself, the heap over the sewing box by the left wall (272 x 200, where the box stands):
    a grey blanket thrown over a hat box, a crate's corner and a stack of books, the lid of a sewing box's
    corner just showing under them. A click on it opens the search of the heap; searched, it is gone."""
    width, height = 272, 200
    image, draw = new(width, height)
    shaded_box(draw, (150, 60, 262, 190), (120, 86, 50), radius=3, bevel=4)
    for y in (96, 140):
        draw.line([(152, y), (260, y)], fill=OUTLINE, width=2)
    draw.ellipse((30, 40, 130, 70), fill=(60, 120, 110, 255), outline=OUTLINE, width=2)
    draw.rectangle((30, 55, 130, 110), fill=(60, 120, 110, 255))
    draw.line([(30, 55), (30, 110)], fill=OUTLINE, width=2)
    draw.line([(130, 55), (130, 110)], fill=OUTLINE, width=2)
    draw.polygon([(0, 196), (10, 110), (70, 84), (140, 96), (200, 130), (250, 180), (270, 198)],
                 fill=(120, 120, 128, 255), outline=OUTLINE)
    for x0, x1 in ((40, 60), (100, 130), (170, 200)):
        draw.line([(x0, 110), (x1, 190)], fill=(90, 90, 98, 255), width=3)
        draw.line([(x0 + 6, 108), (x1 + 6, 188)], fill=(160, 160, 170, 255), width=2)
    for k, colour in enumerate(((120, 40, 36), (40, 70, 120), (140, 110, 50))):
        shaded_box(draw, (190 - k * 4, 40 - k * 14, 262 - k * 6, 56 - k * 14), colour, radius=2, bevel=2)
    draw.rounded_rectangle((4, 176, 60, 198), radius=4, fill=(150, 90, 50, 255), outline=OUTLINE, width=2)
    return image


def write_art(folder):
    def save(image, name):
        image.save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)

    save(background(), "atticheap_background.png")
    save(list_strip(), "atticho_list.png")
    for name in ORDER:
        save(scene_item(name), "atticho_%s.png" % name)
        save(silhouette(name), "atticho_sil_%s.png" % name)
        save(in_cell(slot_picture(name)), "atticho_slot_%s.png" % name)
    for name in COVERS:
        save(cover(name), name)
    save(heap_in_the_room(), "attic_heap.png")
