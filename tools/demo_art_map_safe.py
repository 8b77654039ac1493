"""The attic's treasure map and the lighthouse cellar's strongbox (tools/make-demo-art.py calls write_art).

The map: grandfather's rolled map on the attic floor, and unrolled the parchment of the attic seen from above
(floorboards, the chest, the round window, the well he drew as a game for the children and the red X by the
eaves), with a faint 6 x 5 grid of pencil squares; the boot that walks it, the gold square of a cell it may step
to and the footprint it leaves (drawn pointing up: the engine turns it the way of the step).
The strongbox: the iron box on the cellar's wall, shut and open (the log book lying inside), the log book, the
chalked turns on the wall by the fuse box, the close-up's iron plate with three brass windows, the letter wheel
A to L, the twelve brass letter plates of the windows, and the wheel's five buttons (two turns to the left, two
to the right, the undo arrow) in their up, over and down looks."""
import math
import os
import random

from PIL import Image, ImageDraw, ImageFont

OUTLINE = (30, 18, 10, 255)
FONT_FOLDER = "/usr/share/fonts/truetype/dejavu"
LETTERS = "ABCDEFGHIJKL"
MAP_SIZE = (480, 400)
MAP_CELL = 80


def font(size, bold=True):
    try:
        return ImageFont.truetype(os.path.join(FONT_FOLDER, "DejaVuSerif-Bold.ttf" if bold else "DejaVuSerif.ttf"),
                                  size)
    except OSError:
        return ImageFont.load_default()


def shade(colour, factor, alpha=255):
    return tuple(max(0, min(255, int(c * factor))) for c in colour[:3]) + (alpha,)


def centred_text(draw, centre, text, size, fill, outline=None):
    face = font(size)
    left, top, right, bottom = draw.textbbox((0, 0), text, font=face)
    x = centre[0] - (right - left) / 2 - left
    y = centre[1] - (bottom - top) / 2 - top
    if outline is not None:
        for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1)):
            draw.text((x + dx, y + dy), text, font=face, fill=outline)
    draw.text((x, y), text, font=face, fill=fill)


def parchment(size, seed):
    """Aged paper: a warm ground darkening towards scorched, uneven edges, with blotches."""
    width, height = size
    image = Image.new("RGBA", size, (0, 0, 0, 0))
    rng = random.Random(seed)
    pixels = image.load()
    for y in range(height):
        for x in range(width):
            edge = min(x, y, width - 1 - x, height - 1 - y)
            ragged = 6 + 3 * math.sin(x * 0.21 + seed) + 3 * math.cos(y * 0.17 + seed)
            if edge < ragged - 4:
                continue
            light = 1.0 - 0.25 * (x + y) / (width + height)
            burn = max(0.0, 1.0 - (edge - ragged + 4) / 18.0)
            colour = (int(226 * light - 90 * burn), int(200 * light - 100 * burn), int(150 * light - 90 * burn))
            pixels[x, y] = (max(0, colour[0]), max(0, colour[1]), max(0, colour[2]), 255)
    stains = Image.new("RGBA", size, (0, 0, 0, 0))
    stain = ImageDraw.Draw(stains)
    for _ in range(14):
        cx, cy = rng.randint(20, width - 20), rng.randint(20, height - 20)
        r = rng.randint(6, 22)
        stain.ellipse((cx - r, cy - r, cx + r, cy + r), fill=(150, 110, 60, 28))
    mask = image.getchannel("A")
    image = Image.alpha_composite(image, stains)
    image.putalpha(mask)
    return image, ImageDraw.Draw(image)


# ---- The attic's treasure map -------------------------------------------------------------------------------------

def treasure_map():
    image, draw = parchment(MAP_SIZE, 11)
    mask = image.getchannel("A")
    faint_layer = Image.new("RGBA", MAP_SIZE, (0, 0, 0, 0))
    faint = ImageDraw.Draw(faint_layer)
    ink = (70, 44, 24, 255)
    # The attic from above: floorboards along it, the chest, the round window, the sewing box, a roof beam.
    for y in range(40, 380, 26):
        faint.line([(24, y), (456, y)], fill=(160, 120, 74, 120), width=1)
    draw.rectangle((300, 36, 420, 92), outline=ink, width=2)
    draw.line([(300, 56), (420, 56)], fill=ink, width=1)
    draw.ellipse((40, 40, 96, 96), outline=ink, width=2)
    draw.line([(68, 40), (68, 96)], fill=ink, width=1)
    draw.line([(40, 68), (96, 68)], fill=ink, width=1)
    draw.rectangle((36, 250, 110, 300), outline=ink, width=2)
    faint.line([(24, 200), (456, 200)], fill=(110, 74, 40, 150), width=3)
    # The dotted way the children were meant to find.
    for t in range(0, 60):
        x = 40 + t * 6.8
        y = 360 - 90 * math.sin(t / 60.0 * math.pi) - t * 1.2
        if t % 2 == 0:
            faint.ellipse((x - 1.5, y - 1.5, x + 1.5, y + 1.5), fill=(110, 70, 36, 160))
    # The well in cell (2, 1): a stone ring with its roof and bucket.
    cx, cy = 2 * MAP_CELL + 40, 1 * MAP_CELL + 44
    draw.ellipse((cx - 24, cy - 8, cx + 24, cy + 20), fill=(150, 140, 130, 255), outline=ink, width=2)
    draw.ellipse((cx - 16, cy - 3, cx + 16, cy + 12), fill=(40, 50, 70, 255))
    draw.line([(cx - 20, cy + 4), (cx - 20, cy - 30)], fill=ink, width=3)
    draw.line([(cx + 20, cy + 4), (cx + 20, cy - 30)], fill=ink, width=3)
    draw.polygon([(cx - 28, cy - 28), (cx, cy - 42), (cx + 28, cy - 28)], fill=(150, 70, 40, 255), outline=ink)
    draw.line([(cx, cy - 28), (cx, cy - 10)], fill=ink, width=1)
    draw.rectangle((cx - 4, cy - 12, cx + 4, cy - 4), fill=(120, 80, 40, 255), outline=ink)
    # The X in cell (5, 3), red, over the mouse hole's little arch by the eaves.
    cx, cy = 5 * MAP_CELL + 40, 3 * MAP_CELL + 40
    draw.pieslice((cx - 14, cy + 2, cx + 14, cy + 30), 180, 360, fill=(40, 26, 16, 255))
    draw.line([(cx - 20, cy - 20), (cx + 20, cy + 20)], fill=(170, 30, 24, 255), width=7)
    draw.line([(cx - 20, cy + 20), (cx + 20, cy - 20)], fill=(170, 30, 24, 255), width=7)
    draw.line([(cx - 20, cy - 20), (cx + 20, cy + 20)], fill=(220, 70, 50, 255), width=3)
    draw.line([(cx - 20, cy + 20), (cx + 20, cy - 20)], fill=(220, 70, 50, 255), width=3)
    # The start: a boot's print drawn small at the bottom left, and a compass rose.
    draw.ellipse((28, 340, 52, 372), outline=ink, width=2)
    cx, cy = 430, 350
    draw.polygon([(cx, cy - 26), (cx + 6, cy), (cx, cy + 26), (cx - 6, cy)], fill=(120, 80, 40, 255), outline=ink)
    draw.polygon([(cx - 26, cy), (cx, cy - 6), (cx + 26, cy), (cx, cy + 6)], fill=(180, 140, 90, 255), outline=ink)
    centred_text(draw, (cx, cy - 34), "N", 12, ink)
    # The pencil grid of 6 x 5 squares.
    for i in range(7):
        faint.line([(i * MAP_CELL, 0), (i * MAP_CELL, MAP_SIZE[1])], fill=(90, 70, 50, 70), width=1)
    for j in range(6):
        faint.line([(0, j * MAP_CELL), (MAP_SIZE[0], j * MAP_CELL)], fill=(90, 70, 50, 70), width=1)
    image = Image.alpha_composite(image, faint_layer)
    image.putalpha(mask)
    return image


def treasure_map_prop():
    """The rolled map on the floor: a parchment roll, shaded round, tied with a red ribbon."""
    image = Image.new("RGBA", (120, 60), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((10, 44, 112, 58), fill=(0, 0, 0, 70))
    for i in range(22):
        light = 0.7 + 0.45 * math.sin(math.pi * i / 22)
        draw.rectangle((14, 14 + i, 104, 15 + i), fill=shade((220, 190, 140), light))
    draw.rectangle((14, 14, 104, 36), outline=OUTLINE, width=2)
    draw.ellipse((98, 12, 114, 38), fill=(206, 176, 126, 255), outline=OUTLINE, width=2)
    draw.ellipse((103, 19, 109, 31), fill=(150, 116, 70, 255))
    draw.ellipse((6, 12, 22, 38), fill=(226, 196, 146, 255), outline=OUTLINE, width=2)
    draw.rectangle((54, 12, 64, 38), fill=(170, 30, 30, 255), outline=OUTLINE)
    draw.polygon([(58, 38), (50, 52), (56, 50)], fill=(170, 30, 30, 255), outline=OUTLINE)
    draw.polygon([(60, 38), (68, 52), (62, 50)], fill=(150, 24, 24, 255), outline=OUTLINE)
    return image


def map_boot():
    """A brown leather boot seen from the side, lit from the top left, with laces and a dark sole."""
    image = Image.new("RGBA", (56, 56), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((8, 46, 52, 54), fill=(0, 0, 0, 80))
    leg = [(18, 6), (34, 6), (34, 32), (50, 38), (50, 46), (12, 46), (14, 30)]
    draw.polygon(leg, fill=(120, 72, 36, 255))
    draw.polygon([(20, 8), (28, 8), (28, 36), (18, 34)], fill=(160, 104, 58, 255))
    draw.polygon(leg, outline=OUTLINE)
    draw.rectangle((10, 44, 52, 49), fill=(40, 26, 16, 255), outline=OUTLINE)
    for y in range(12, 32, 5):
        draw.line([(24, y), (32, y + 2)], fill=(230, 210, 170, 255), width=1)
    draw.rectangle((16, 4, 36, 8), fill=(90, 54, 26, 255), outline=OUTLINE)
    return image


def map_tile():
    """A cell the boot may step to: a soft gold square, brighter at its rim."""
    image = Image.new("RGBA", (MAP_CELL, MAP_CELL), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for i in range(10):
        alpha = int(30 + 12 * (10 - i))
        draw.rectangle((4 + i, 4 + i, MAP_CELL - 5 - i, MAP_CELL - 5 - i), outline=(255, 210, 90, alpha), width=1)
    draw.rectangle((14, 14, MAP_CELL - 15, MAP_CELL - 15), fill=(255, 220, 120, 40))
    return image


def map_step():
    """A boot's print pointing up, small in the middle of its cell: sole and heel in dark ink."""
    image = Image.new("RGBA", (MAP_CELL, MAP_CELL), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    ink = (80, 46, 22, 200)
    draw.ellipse((30, 18, 50, 46), fill=ink)
    draw.ellipse((32, 50, 48, 64), fill=ink)
    draw.ellipse((34, 22, 44, 34), fill=(140, 96, 56, 120))
    return image


# ---- The cellar's strongbox ---------------------------------------------------------------------------------------

def iron_box(open_lid):
    """The iron strongbox on its shelf: riveted plates lit from the top left, a brass letter wheel on the front;
    open, its lid stands up and grandfather's log book lies inside."""
    image = Image.new("RGBA", (170, 150), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((6, 132, 164, 148), fill=(0, 0, 0, 90))
    body = (12, 60, 158, 140)
    for i in range(body[3] - body[1]):
        light = 1.05 - 0.4 * i / (body[3] - body[1])
        draw.line([(body[0], body[1] + i), (body[2], body[1] + i)], fill=shade((96, 100, 108), light))
    draw.rectangle(body, outline=OUTLINE, width=2)
    for x in (20, 150):
        for y in (68, 132):
            draw.ellipse((x - 3, y - 3, x + 3, y + 3), fill=(150, 154, 160, 255), outline=OUTLINE)
    if open_lid:
        draw.rectangle((16, 60, 154, 72), fill=(36, 30, 28, 255))
        draw.polygon([(12, 60), (158, 60), (150, 4), (20, 4)], fill=(74, 78, 86, 255), outline=OUTLINE)
        draw.polygon([(24, 54), (146, 54), (140, 12), (30, 12)], fill=(58, 60, 66, 255), outline=OUTLINE)
        draw.polygon([(50, 70), (120, 70), (126, 60), (56, 58)], fill=(110, 40, 30, 255), outline=OUTLINE)
    else:
        draw.polygon([(8, 60), (162, 60), (154, 40), (16, 40)], fill=(120, 124, 132, 255), outline=OUTLINE)
    cx, cy = 85, 100
    draw.ellipse((cx - 24, cy - 24, cx + 24, cy + 24), fill=(184, 146, 60, 255), outline=OUTLINE, width=2)
    draw.ellipse((cx - 16, cy - 16, cx + 16, cy + 16), fill=(214, 180, 90, 255), outline=OUTLINE)
    draw.line([(cx, cy - 22), (cx, cy - 12)], fill=OUTLINE, width=2)
    return image


def log_book():
    """Grandfather's log book: red cloth boards, a worn spine, gilt lettering, page edges along the side."""
    image = Image.new("RGBA", (76, 54), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((4, 44, 74, 54), fill=(0, 0, 0, 80))
    draw.polygon([(6, 10), (66, 4), (72, 40), (12, 48)], fill=(236, 226, 200, 255), outline=OUTLINE)
    draw.polygon([(4, 8), (64, 2), (70, 38), (10, 46)], fill=(140, 44, 34, 255), outline=OUTLINE)
    draw.polygon([(4, 8), (14, 7), (20, 45), (10, 46)], fill=(100, 30, 24, 255), outline=OUTLINE)
    draw.line([(28, 18), (56, 15)], fill=(220, 180, 80, 255), width=2)
    draw.line([(30, 26), (54, 24)], fill=(220, 180, 80, 255), width=1)
    return image


def chalk_code():
    """Chalk on the stones by the fuse box: the three turns, three strokes to the right, two to the left and
    four to the right, each with its arrow."""
    image = Image.new("RGBA", (220, 70), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    chalk = (232, 232, 220, 220)
    x = 10

    def strokes(count, right):
        nonlocal x
        start = x
        for _ in range(count):
            draw.line([(x, 16), (x + 2, 46)], fill=chalk, width=3)
            x += 9
        tip = x + 18 if right else start - 4
        tail = x if right else start + 14
        if not right:
            tip, tail = start - 2, start - 20
            draw.line([(tail, 56), (tip + 18, 56)], fill=chalk, width=3)
            draw.line([(tail, 56), (tail + 8, 50)], fill=chalk, width=3)
            draw.line([(tail, 56), (tail + 8, 62)], fill=chalk, width=3)
        else:
            draw.line([(start, 56), (tip, 56)], fill=chalk, width=3)
            draw.line([(tip, 56), (tip - 8, 50)], fill=chalk, width=3)
            draw.line([(tip, 56), (tip - 8, 62)], fill=chalk, width=3)
        x += 30

    strokes(3, True)
    x += 14
    strokes(2, False)
    strokes(4, True)
    return image


def safe_closeup():
    """The strongbox's front close: a riveted iron plate, three brass-rimmed windows in a row above, the wheel's
    recess below them."""
    width, height = 520, 440
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for y in range(height):
        light = 1.1 - 0.45 * y / height
        draw.line([(0, y), (width, y)], fill=shade((88, 92, 100), light))
    draw.rectangle((0, 0, width - 1, height - 1), outline=OUTLINE, width=4)
    draw.rectangle((10, 10, width - 11, height - 11), outline=(140, 144, 152, 255), width=2)
    for x in range(24, width, 60):
        for y in (24, height - 24):
            draw.ellipse((x - 4, y - 4, x + 4, y + 4), fill=(150, 154, 160, 255), outline=OUTLINE)
    for i in range(3):
        left = 150 + i * 80
        draw.rectangle((left - 8, 42, left + 68, 208), fill=(150, 116, 48, 255), outline=OUTLINE, width=2)
        draw.rectangle((left, 50, left + 60, 200), fill=(20, 18, 16, 255), outline=OUTLINE)
        # The middle window's marks: the letter that counts stands between them.
        draw.polygon([(left - 8, 125), (left - 2, 120), (left - 2, 130)], fill=(200, 40, 30, 255))
        draw.polygon([(left + 68, 125), (left + 62, 120), (left + 62, 130)], fill=(200, 40, 30, 255))
    draw.ellipse((170, 226, 350, 406), fill=(40, 40, 44, 255), outline=OUTLINE, width=3)
    return image


def safe_wheel():
    """The letter wheel: a brass disc with the twelve letters A to L round its rim, a grip in the middle and a
    notch at A."""
    size = 160
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    c = size / 2
    for r in range(76, 0, -1):
        light = 0.75 + 0.4 * (76 - r) / 76
        draw.ellipse((c - r - 3 * (1 - r / 76), c - r - 3 * (1 - r / 76), c + r, c + r),
                     fill=shade((200, 160, 70), light))
    draw.ellipse((c - 76, c - 76, c + 76, c + 76), outline=OUTLINE, width=3)
    for i, letter in enumerate(LETTERS):
        a = math.radians(i * 30)
        x, y = c + 58 * math.sin(a), c - 58 * math.cos(a)
        centred_text(draw, (x, y), letter, 17, (60, 34, 12, 255))
        tick_in = (c + 44 * math.sin(a + math.radians(15)), c - 44 * math.cos(a + math.radians(15)))
        tick_out = (c + 74 * math.sin(a + math.radians(15)), c - 74 * math.cos(a + math.radians(15)))
        draw.line([tick_in, tick_out], fill=(120, 86, 30, 255), width=1)
    draw.ellipse((c - 34, c - 34, c + 34, c + 34), fill=(150, 112, 44, 255), outline=OUTLINE, width=2)
    draw.rectangle((c - 8, c - 30, c + 8, c + 30), fill=(184, 146, 60, 255), outline=OUTLINE)
    draw.polygon([(c - 6, 2), (c + 6, 2), (c, 14)], fill=(200, 40, 30, 255), outline=OUTLINE)
    return image


def letter_plate(letter):
    """One window's letter: engraved on a brass plate, lit from the top, its edges dark."""
    image = Image.new("RGBA", (60, 50), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for y in range(50):
        light = 1.15 - 0.45 * y / 50
        draw.line([(0, y), (59, y)], fill=shade((196, 156, 66), light))
    draw.rectangle((0, 0, 59, 49), outline=OUTLINE, width=2)
    centred_text(draw, (31, 26), letter, 30, (90, 60, 20, 255))
    centred_text(draw, (30, 25), letter, 30, (40, 22, 8, 255))
    return image


def safe_button(label, arrow, state):
    """A round iron push button with a brass rim, its arrow and number in white enamel; brighter under the
    pointer, pressed in when down."""
    image = Image.new("RGBA", (72, 72), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    base = {"up": (84, 88, 96), "over": (120, 126, 138), "down": (60, 62, 70)}[state]
    inset = 2 if state == "down" else 0
    draw.ellipse((6, 8, 70, 72), fill=(0, 0, 0, 90))
    draw.ellipse((2, 2, 68, 68), fill=(184, 146, 60, 255), outline=OUTLINE, width=2)
    for r in range(26, 0, -1):
        light = 0.8 + 0.45 * (26 - r) / 26 if state != "down" else 0.7 + 0.2 * r / 26
        draw.ellipse((35 - r + inset, 35 - r + inset, 35 + r + inset, 35 + r + inset), fill=shade(base, light))
    draw.ellipse((9 + inset, 9 + inset, 61 + inset, 61 + inset), outline=OUTLINE, width=2)
    white = (240, 236, 222, 255)
    cx, cy = 35 + inset, 35 + inset
    if arrow == "left":
        draw.polygon([(cx - 20, cy), (cx - 8, cy - 10), (cx - 8, cy + 10)], fill=white, outline=OUTLINE)
        centred_text(draw, (cx + 8, cy), label, 18, white, OUTLINE)
    elif arrow == "right":
        draw.polygon([(cx + 20, cy), (cx + 8, cy - 10), (cx + 8, cy + 10)], fill=white, outline=OUTLINE)
        centred_text(draw, (cx - 8, cy), label, 18, white, OUTLINE)
    else:
        # The undo: an arrow curling back anticlockwise.
        draw.arc((cx - 14, cy - 14, cx + 14, cy + 14), 200, 500, fill=white, width=4)
        draw.polygon([(cx - 18, cy - 2), (cx - 6, cy - 6), (cx - 12, cy + 6)], fill=white, outline=OUTLINE)
    return image


def write_art(folder):
    pictures = {
        "attic_treasure_map.png": treasure_map(),
        "attic_treasure_map_prop.png": treasure_map_prop(),
        "attic_map_boot.png": map_boot(),
        "attic_map_tile.png": map_tile(),
        "attic_map_step.png": map_step(),
        "cellar_strongbox.png": iron_box(False),
        "cellar_strongbox_open.png": iron_box(True),
        "cellar_logbook.png": log_book(),
        "cellar_chalk_code.png": chalk_code(),
        "cellar_safe_closeup.png": safe_closeup(),
        "cellar_safe_wheel.png": safe_wheel(),
    }
    for i, letter in enumerate(LETTERS):
        pictures["cellar_safe_letter_%d.png" % i] = letter_plate(letter)
    for name, label, arrow in (("left2", "2", "left"), ("left3", "3", "left"), ("right3", "3", "right"),
                               ("right4", "4", "right"), ("undo", "", "undo")):
        for state in ("up", "over", "down"):
            pictures["cellar_safe_%s_%s.png" % (name, state)] = safe_button(label, arrow, state)
    for name, picture in pictures.items():
        picture.save(os.path.join(folder, name), optimize=True)
