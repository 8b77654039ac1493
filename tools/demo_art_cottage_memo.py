"""The keeper's two playing cards on the cottage's table (make-demo-art.py calls `write(folder)`): the pair as
they lie face down at the table's right end, 52 x 40, and turned up; the cards brought close, 300 x 260, a
green baize in an oak frame; and a card, 100 x 140, its back of red and gold and its face: grandfather's tune
written out, a compass rose over a stave of notes (cottage.xml's "CardsGame" deals both cards that face).
"""

import math
import os

from demo_art_lighthouse import shade, vertical_gradient

OUTLINE = (34, 22, 12)
OAK = (122, 78, 40)
BAIZE = (40, 104, 62)
RED = (150, 36, 40)
GOLD = (214, 172, 72)
CREAM = (246, 236, 210)
INK = (40, 30, 24)
CARD = (100, 140)
BOARD = (300, 260)
SMALL = (52, 40)


def canvas(size):
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", size, (0, 0, 0, 0))
    return image, ImageDraw.Draw(image)


def card_back():
    """A card's back: a red field in a cream border, a lattice of gold diamonds, a shadowed edge."""
    width, height = CARD
    image, draw = canvas(CARD)
    draw.rounded_rectangle((2, 3, width - 1, height - 1), radius=9, fill=(0, 0, 0, 90))
    draw.rounded_rectangle((0, 0, width - 3, height - 4), radius=9, fill=CREAM, outline=OUTLINE, width=2)
    vertical_gradient(draw, (9, 9, width - 11, height - 13), shade(RED, 1.2), shade(RED, 0.75))
    for row in range(7):
        for column in range(4):
            cx = 18 + column * 21 + (10 if row % 2 else 0)
            cy = 18 + row * 17
            if cx > width - 16:
                continue
            draw.polygon([(cx, cy - 7), (cx + 6, cy), (cx, cy + 7), (cx - 6, cy)], fill=shade(GOLD, 0.9),
                         outline=shade(GOLD, 0.55))
    draw.rectangle((9, 9, width - 12, height - 14), outline=shade(GOLD, 0.8), width=2)
    return image


def rose(draw, cx, cy, reach):
    """A little compass rose: a ring and an eight-pointed star, the north point red."""
    draw.ellipse((cx - reach, cy - reach, cx + reach, cy + reach), outline=shade(GOLD, 0.7), width=2)
    for step in range(8):
        angle = math.pi / 4 * step - math.pi / 2
        length = reach if step % 2 == 0 else reach * 0.6
        tip = (cx + length * math.cos(angle), cy + length * math.sin(angle))
        side = 5 if step % 2 == 0 else 3
        left = (cx + side * math.cos(angle - math.pi / 2), cy + side * math.sin(angle - math.pi / 2))
        right = (cx + side * math.cos(angle + math.pi / 2), cy + side * math.sin(angle + math.pi / 2))
        colour = (196, 50, 40) if step == 0 else GOLD
        draw.polygon([left, tip, right], fill=colour, outline=OUTLINE)
    draw.ellipse((cx - 3, cy - 3, cx + 3, cy + 3), fill=INK)


def card_face():
    """The face both cards share: grandfather's tune, a compass rose above a stave of five lines and its
    notes climbing and falling, an arrow east and one south under it (the rose's moves)."""
    width, height = CARD
    image, draw = canvas(CARD)
    draw.rounded_rectangle((2, 3, width - 1, height - 1), radius=9, fill=(0, 0, 0, 90))
    draw.rounded_rectangle((0, 0, width - 3, height - 4), radius=9, fill=CREAM, outline=OUTLINE, width=2)
    draw.rounded_rectangle((6, 6, width - 9, height - 10), radius=6, outline=shade(GOLD, 0.8), width=1)
    rose(draw, width / 2 - 1, 34, 22)
    top = 66
    for line in range(5):
        draw.line([(12, top + line * 6), (width - 14, top + line * 6)], fill=shade(INK, 1.6), width=1)
    draw.line([(12, top), (12, top + 24)], fill=INK, width=2)
    for index, step in enumerate((3, 1, 0, 2, 4, 2)):
        x = 22 + index * 11
        y = top + step * 6 - 3
        draw.ellipse((x - 4, y - 3, x + 4, y + 3), fill=INK)
        draw.line([(x + 3, y), (x + 3, y - 16)], fill=INK, width=1)
    # East, then south: the tune's two verses.
    draw.line([(22, 110), (44, 110)], fill=(160, 40, 36), width=3)
    draw.polygon([(44, 104), (52, 110), (44, 116)], fill=(160, 40, 36), outline=OUTLINE)
    draw.line([(70, 100), (70, 118)], fill=(160, 40, 36), width=3)
    draw.polygon([(64, 118), (70, 126), (76, 118)], fill=(160, 40, 36), outline=OUTLINE)
    return image


def board():
    """The cards brought close: a green baize in an oak frame, two shallow card places on it."""
    width, height = BOARD
    image, draw = canvas(BOARD)
    draw.rounded_rectangle((4, 6, width - 1, height - 1), radius=16, fill=(0, 0, 0, 110))
    draw.rounded_rectangle((0, 0, width - 5, height - 7), radius=16, fill=OAK, outline=OUTLINE, width=3)
    draw.rounded_rectangle((6, 6, width - 11, height - 13), radius=12, outline=shade(OAK, 1.35), width=2)
    vertical_gradient(draw, (18, 18, width - 23, height - 25), shade(BAIZE, 1.15), shade(BAIZE, 0.8))
    draw.rectangle((18, 18, width - 24, height - 26), outline=shade(OAK, 0.6), width=2)
    for left in (40, 156):
        draw.rounded_rectangle((left - 4, 52, left + 102, 198), radius=10, outline=shade(BAIZE, 0.6), width=2)
    return image


def on_table(turned):
    """The pair as it lies at the table's right end: two cards fanned, face down, or turned up on the tune."""
    from PIL import Image
    image, draw = canvas(SMALL)
    picture = card_face() if turned else card_back()
    small = picture.resize((24, 34), Image.LANCZOS)
    image.alpha_composite(small.rotate(12, expand=True, resample=Image.BICUBIC), (0, 0))
    image.alpha_composite(small.rotate(-8, expand=True, resample=Image.BICUBIC), (20, 2))
    return image


def write(folder):
    pictures = {
        "cottage_card_back.png": card_back(),
        "cottage_card_face.png": card_face(),
        "cottage_cards_board.png": board(),
        "cottage_cards.png": on_table(False),
        "cottage_cards_turned.png": on_table(True),
    }
    for name, image in pictures.items():
        image.save(os.path.join(folder, name))
