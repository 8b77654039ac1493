"""The hall's sea chest on the floor by the big door (tools/make-demo-art.py calls write_art): the chest shut
and open as the room shows it, its front close up with the brass lock plate, the fixed mark over the dial,
five windows for the turns and grandfather's chalk of the chest's combination on the lid; the lock's dial,
its digits running clockwise from 0 at the top so that the digit under the mark is the one a turn enters; the
chest's inside with the card, the card itself, and the card tucked into the safe's inner door beside its
dial once it is taken."""
import math
import os

from PIL import Image, ImageDraw, ImageFont

WOOD = (118, 74, 42)
IRON = (70, 72, 78)
OUTLINE = (24, 20, 18, 255)
BRASS = (190, 146, 60)
INK = (40, 30, 24, 255)
PAPER = (238, 226, 198)
CHALK = (232, 232, 226, 255)


def shade(colour, factor, alpha=255):
    return tuple(max(0, min(255, int(c * factor))) for c in colour[:3]) + (alpha,)


def font(size):
    for name in ("DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"):
        try:
            return ImageFont.truetype(name, size)
        except OSError:
            continue
    return ImageFont.load_default()


def planks(draw, box, plank=18):
    """Boards laid across, each shaded from its lit top edge down, with a dark seam between them."""
    left, top, right, bottom = box
    for y in range(top, bottom + 1):
        within = (y - top) % plank
        grain = 1.15 - 0.35 * within / plank + 0.04 * math.sin(y * 1.7 + left)
        draw.line([(left, y), (right, y)], fill=shade(WOOD, grain))
        if within == 0 and y != top:
            draw.line([(left, y), (right, y)], fill=shade(WOOD, 0.45))


def iron_band(draw, box):
    left, top, right, bottom = box
    span = max(1, right - left)
    for x in range(left, right + 1):
        draw.line([(x, top), (x, bottom)], fill=shade(IRON, 1.3 - 0.6 * (x - left) / span))
    draw.rectangle(box, outline=OUTLINE, width=1)
    for y in range(top + 6, bottom - 2, 14):
        cx = (left + right) // 2
        draw.ellipse((cx - 2, y - 2, cx + 2, y + 2), fill=shade(IRON, 0.6), outline=OUTLINE)


def chest_shut():
    """The chest in the room (150 x 100): a rounded lid over an iron-banded body, a small brass dial on the
    front, its shadow on the floor."""
    image = Image.new("RGBA", (150, 100), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((2, 86, 148, 99), fill=(0, 0, 0, 90))
    planks(draw, (4, 34, 145, 92), 14)
    draw.rectangle((4, 34, 145, 92), outline=OUTLINE, width=2)
    draw.chord((4, 4, 145, 64), 180, 360, fill=shade(WOOD, 0.95), outline=OUTLINE, width=2)
    for y in range(8, 34):
        draw.line([(6, y), (143, y)], fill=shade(WOOD, 0.8 + 0.5 * (34 - y) / 30.0))
    draw.chord((4, 4, 145, 64), 180, 360, outline=OUTLINE, width=2)
    draw.line([(5, 34), (144, 34)], fill=OUTLINE, width=2)
    for left in (18, 120):
        iron_band(draw, (left, 8, left + 10, 91))
    draw.rounded_rectangle((58, 40, 92, 78), radius=4, fill=shade(BRASS, 0.85), outline=OUTLINE, width=2)
    draw.ellipse((64, 46, 86, 68), fill=shade(BRASS, 1.15), outline=OUTLINE, width=2)
    draw.line([(75, 47), (75, 53)], fill=OUTLINE, width=2)
    draw.ellipse((72, 54, 78, 60), fill=shade(BRASS, 0.6))
    return image


def chest_open():
    """The chest with its lid thrown back (150 x 100): the lid's inside standing up, the dark inside."""
    image = Image.new("RGBA", (150, 100), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((2, 86, 148, 99), fill=(0, 0, 0, 90))
    draw.polygon([(10, 36), (18, 2), (132, 2), (140, 36)], fill=shade(WOOD, 0.7), outline=OUTLINE)
    draw.polygon([(22, 30), (28, 8), (122, 8), (128, 30)], fill=(120, 30, 34, 255), outline=OUTLINE)
    planks(draw, (4, 44, 145, 92), 14)
    draw.rectangle((4, 44, 145, 92), outline=OUTLINE, width=2)
    draw.polygon([(4, 44), (12, 34), (138, 34), (145, 44)], fill=(34, 22, 18, 255), outline=OUTLINE)
    for left in (18, 120):
        iron_band(draw, (left, 44, left + 10, 91))
    draw.rounded_rectangle((58, 50, 92, 84), radius=4, fill=shade(BRASS, 0.85), outline=OUTLINE, width=2)
    return image


def chest_zoom():
    """The chest's front close up (400 x 300): planks and iron bands, the brass lock plate with the dial's
    ring and the mark over it, five windows below, and the chalked turns on the wood at the left."""
    image = Image.new("RGBA", (400, 300), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    planks(draw, (0, 0, 399, 299), 30)
    draw.rectangle((0, 0, 399, 299), outline=OUTLINE, width=3)
    for left in (86, 300):
        iron_band(draw, (left, 0, left + 16, 299))
    plate = (112, 22, 288, 284)
    draw.rounded_rectangle(plate, radius=12, fill=shade(BRASS, 0.8), outline=(80, 56, 18, 255), width=3)
    draw.line([(122, 27), (278, 27)], fill=shade(BRASS, 1.3), width=2)
    for x, y in ((124, 34), (276, 34), (124, 272), (276, 272)):
        draw.ellipse((x - 4, y - 4, x + 4, y + 4), fill=shade(BRASS, 0.55), outline=OUTLINE)
    # The dial's seat and, above it, the fixed mark the digits are read under.
    draw.ellipse((200 - 66, 120 - 66, 200 + 66, 120 + 66), fill=shade(BRASS, 0.45), outline=OUTLINE, width=2)
    draw.polygon([(192, 40), (208, 40), (200, 54)], fill=(200, 40, 36, 255), outline=OUTLINE)
    for i in range(5):
        left = 70 + i * 54
        if left < 116 or left + 48 > 284:
            # The outer windows stand out beyond the plate on a brass tab of their own.
            draw.rounded_rectangle((left - 4, 222, left + 52, 272), radius=6, fill=shade(BRASS, 0.8),
                                   outline=(80, 56, 18, 255), width=2)
        draw.rectangle((left, 226, left + 48, 262), fill=(24, 18, 14, 255), outline=shade(BRASS, 1.1), width=3)
    chalk = font(14)
    for i, text in enumerate(("2 <", "7 >", "9 <", "6 >", "0 <")):
        draw.text((16, 40 + i * 26), text, font=chalk, fill=CHALK)
    draw.line([(12, 34), (12, 172)], fill=CHALK, width=2)
    return image


def chest_dial():
    """The lock's dial (120 x 120, turning round its middle): a brass disc with a knurled rim, the digits 0 to
    9 clockwise from the top and a grip across its middle."""
    image = Image.new("RGBA", (120, 120), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    c = 60
    draw.ellipse((c - 56, c - 54, c + 58, c + 58), fill=(0, 0, 0, 80))
    draw.ellipse((c - 57, c - 57, c + 57, c + 57), fill=shade(BRASS, 0.75), outline=OUTLINE, width=3)
    for i in range(48):
        angle = i * 2 * math.pi / 48
        draw.line([(c + 50 * math.sin(angle), c - 50 * math.cos(angle)),
                   (c + 56 * math.sin(angle), c - 56 * math.cos(angle))], fill=shade(BRASS, 0.45), width=2)
    draw.ellipse((c - 48, c - 48, c + 48, c + 48), fill=shade(BRASS, 1.05), outline=OUTLINE, width=2)
    draw.arc((c - 42, c - 44, c + 38, c + 36), 200, 290, fill=shade(BRASS, 1.5), width=3)
    digits = font(14)
    for i in range(10):
        angle = i * 2 * math.pi / 10
        draw.line([(c + 40 * math.sin(angle), c - 40 * math.cos(angle)),
                   (c + 47 * math.sin(angle), c - 47 * math.cos(angle))], fill=OUTLINE, width=2)
        draw.text((c + 31 * math.sin(angle), c - 31 * math.cos(angle)), str(i), font=digits, fill=INK,
                  anchor="mm")
    draw.rounded_rectangle((c - 8, c - 18, c + 8, c + 18), radius=6, fill=shade(BRASS, 0.7), outline=OUTLINE,
                           width=2)
    draw.line([(c - 4, c - 14), (c - 4, c + 14)], fill=shade(BRASS, 1.4), width=2)
    return image


def chest_inside():
    """The chest opened close up (400 x 300): the lid's red lining at the top, the dark hold with a blanket
    folded at the back, where the card lies."""
    image = Image.new("RGBA", (400, 300), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    planks(draw, (0, 0, 399, 299), 30)
    draw.rectangle((0, 0, 399, 299), outline=OUTLINE, width=3)
    draw.rectangle((24, 18, 375, 96), fill=(128, 32, 36, 255), outline=OUTLINE, width=2)
    for y in range(20, 95, 6):
        draw.line([(26, y), (373, y)], fill=(112, 26, 30, 255))
    draw.rectangle((24, 104, 375, 282), fill=(30, 20, 16, 255), outline=OUTLINE, width=3)
    for y in range(106, 281):
        depth = min(1.0, (y - 106) / 80.0)
        draw.line([(27, y), (372, y)], fill=shade((70, 52, 40), 0.4 + 0.6 * depth))
    draw.rounded_rectangle((40, 112, 360, 150), radius=10, fill=(70, 92, 120, 255), outline=OUTLINE, width=2)
    for x in range(60, 350, 24):
        draw.line([(x, 114), (x + 8, 148)], fill=(90, 114, 146, 255), width=2)
    return image


def combination_card(width, height, size):
    """Grandfather's card of the safe's turns: paper with a dial sketched at its head and the five turns."""
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.polygon([(3, 4), (width - 3, 2), (width - 2, height - 3), (2, height - 2)], fill=shade(PAPER, 1.0),
                 outline=INK)
    draw.line([(4, height - 4), (width - 3, height - 5)], fill=shade(PAPER, 0.75), width=2)
    hand = font(size)
    turns = ("3 <", "8 >", "1 <", "5 >", "0 <")
    if width > height:
        cx, cy, r = 22, height // 2, 13
        draw.ellipse((cx - r, cy - r, cx + r, cy + r), outline=INK, width=2)
        draw.line([(cx, cy - r), (cx, cy - r + 6)], fill=INK, width=2)
        for i, text in enumerate(turns):
            draw.text((46 + (i % 3) * 34, 12 + (i // 3) * 26), text, font=hand, fill=INK)
    else:
        cx, cy, r = width // 2, 16, 10
        draw.ellipse((cx - r, cy - r, cx + r, cy + r), outline=INK, width=2)
        draw.line([(cx, cy - r), (cx, cy - r + 5)], fill=INK, width=2)
        for i, text in enumerate(turns):
            draw.text((cx, 38 + i * 15), text, font=hand, fill=INK, anchor="mm")
    return image


PICTURES = {
    "hall_chest.png": chest_shut,
    "hall_chest_open.png": chest_open,
    "hall_chest_zoom.png": chest_zoom,
    "hall_chest_dial.png": chest_dial,
    "hall_chest_inside.png": chest_inside,
    "hall_chest_card.png": lambda: combination_card(150, 70, 13),
    "hall_safe_dial_card.png": lambda: combination_card(52, 116, 11),
}


def write_art(folder):
    for name, draw in PICTURES.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)
