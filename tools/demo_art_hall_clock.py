"""The hall clock (tools/make-demo-art.py calls write_art): the wall clock's case with its dial and no hands,
its two hands drawn apart so that the player can drag each round the dial's hub, and the clock as it stands
once set, both hands at twelve. The case is 120 x 200 and its dial's hub lies at (60, 84); each hand is drawn
pointing at twelve round the middle of its own square, which turns about that middle."""
import math
import os

from PIL import Image, ImageDraw

HUB = (60, 84)
DIAL = 46
WOOD = (120, 74, 36, 255)
WOOD_DARK = (40, 22, 8, 255)
BRASS = (200, 160, 60, 255)
BRASS_DARK = (90, 62, 15, 255)
ENAMEL = (245, 238, 215, 255)
INK = (30, 20, 10, 255)
# Each hand's square: the minute hand's reaches the dial's marks, the hour hand's stays well inside them, so
# that a press on the minute hand's outer half never lands on the hour hand.
MINUTE_SIZE, MINUTE_LENGTH = 96, 40
HOUR_SIZE, HOUR_LENGTH = 48, 22


def shaded_box(draw, box, fill, outline, bevel):
    """A box lit from the top left: lighter bands along its top and left, darker ones along its bottom and
    right, and a dark outline."""
    x0, y0, x1, y1 = box
    draw.rectangle(box, fill=fill, outline=outline, width=2)
    for step in range(bevel):
        light = tuple(min(255, int(c * (1.25 - step * 0.04))) for c in fill[:3]) + (255,)
        dark = tuple(int(c * (0.65 + step * 0.05)) for c in fill[:3]) + (255,)
        draw.line([(x0 + 2 + step, y1 - 2 - step), (x0 + 2 + step, y0 + 2 + step), (x1 - 2 - step, y0 + 2 + step)],
                  fill=light)
        draw.line([(x1 - 2 - step, y0 + 2 + step), (x1 - 2 - step, y1 - 2 - step), (x0 + 2 + step, y1 - 2 - step)],
                  fill=dark)


def case():
    """The clock without its hands: a walnut case under a pointed hood, the brass-rimmed enamel dial with its
    twelve hour marks (the quarters longer) and Roman XII at the top, and the pendulum behind a glass door."""
    image = Image.new("RGBA", (120, 200), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.polygon([(6, 34), (60, 2), (114, 34)], fill=(110, 66, 30, 255), outline=WOOD_DARK)
    draw.line([(14, 32), (60, 6)], fill=(150, 96, 50, 255), width=2)
    shaded_box(draw, (4, 30, 116, 198), WOOD, WOOD_DARK, 5)
    x, y = HUB
    draw.ellipse((x - DIAL - 4, y - DIAL - 4, x + DIAL + 4, y + DIAL + 4), fill=BRASS, outline=BRASS_DARK, width=2)
    draw.arc((x - DIAL - 2, y - DIAL - 2, x + DIAL + 2, y + DIAL + 2), 200, 290, fill=(240, 210, 120, 255), width=2)
    draw.ellipse((x - DIAL, y - DIAL, x + DIAL, y + DIAL), fill=ENAMEL, outline=(120, 90, 30, 255), width=1)
    # The enamel's shade, darker towards the lower right, under the rim.
    draw.arc((x - DIAL + 2, y - DIAL + 2, x + DIAL - 2, y + DIAL - 2), 10, 80, fill=(210, 200, 175, 255), width=3)
    for hour in range(12):
        angle = hour * math.pi / 6
        inner = DIAL - 10 if hour % 3 == 0 else DIAL - 6
        draw.line([(x + inner * math.sin(angle), y - inner * math.cos(angle)),
                   (x + (DIAL - 2) * math.sin(angle), y - (DIAL - 2) * math.cos(angle))],
                  fill=(40, 30, 20, 255), width=3 if hour % 3 == 0 else 2)
    # XII at the top, the mark the hands are set to.
    red = (150, 30, 20, 255)
    top, bottom = y - DIAL + 12, y - DIAL + 21
    draw.line([(x - 9, top), (x - 3, bottom)], fill=red, width=2)
    draw.line([(x - 3, top), (x - 9, bottom)], fill=red, width=2)
    for offset in (1, 5):
        draw.line([(x + offset, top), (x + offset, bottom)], fill=red, width=2)
    draw.line([(x - 10, top), (x + 6, top)], fill=red, width=1)
    draw.line([(x - 10, bottom), (x + 6, bottom)], fill=red, width=1)
    shaded_box(draw, (28, 140, 92, 192), (70, 44, 22, 255), (30, 18, 6, 255), 3)
    draw.rectangle((33, 145, 87, 187), fill=(90, 110, 120, 255))
    draw.line([(60, 145), (60, 172)], fill=(180, 140, 50, 255), width=2)
    draw.ellipse((51, 168, 69, 186), fill=(215, 175, 70, 255), outline=BRASS_DARK, width=2)
    draw.ellipse((55, 172, 60, 177), fill=(250, 225, 140, 255))
    draw.line([(37, 149), (45, 181)], fill=(200, 220, 230, 255), width=2)
    return image


def hand(size, length, width, tail):
    """A blued steel hand pointing up from the middle of its square: a tapering blade with a spade near its
    tip, a short tail behind the hub, a light edge on its left and a dark outline, and the brass hub cap."""
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    c = size / 2
    blade = [(c - width, c), (c - width * 0.4, c - length * 0.7), (c - width * 1.3, c - length * 0.8),
             (c, c - length), (c + width * 1.3, c - length * 0.8), (c + width * 0.4, c - length * 0.7),
             (c + width, c), (c + width * 0.6, c + tail), (c - width * 0.6, c + tail)]
    draw.polygon(blade, fill=(34, 40, 70, 255), outline=(8, 10, 20, 255))
    draw.line([(c - width * 0.7, c - 2), (c - width * 0.3, c - length * 0.68)], fill=(110, 120, 170, 255), width=1)
    draw.ellipse((c - 5, c - 5, c + 5, c + 5), fill=BRASS, outline=BRASS_DARK, width=1)
    draw.ellipse((c - 3, c - 3, c, c), fill=(250, 225, 140, 255))
    return image


def minute_hand():
    return hand(MINUTE_SIZE, MINUTE_LENGTH, 3, 8)


def hour_hand():
    return hand(HOUR_SIZE, HOUR_LENGTH, 4, 6)


def set_clock():
    """The clock once set: the case with both hands at twelve, the minute hand over the hour hand."""
    image = case()
    for draw, size in ((hour_hand, HOUR_SIZE), (minute_hand, MINUTE_SIZE)):
        piece = draw()
        image.alpha_composite(piece, (HUB[0] - size // 2, HUB[1] - size // 2))
    return image


PICTURES = {
    "hall_clock_case.png": case,
    "hall_clock_minute_hand.png": minute_hand,
    "hall_clock_hour_hand.png": hour_hand,
    "hall_clock_midnight.png": set_clock,
}


def write_art(folder):
    for name, draw in PICTURES.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)
