"""The cottage mantel's ornaments and its clock (make-demo-art.py calls `write(folder)`): three ornaments of the
keeper's, a brass candlestick, a china dog and a ship in a bottle, each 70 x 72; their places on the mantel
shelf, 70 x 94, each a faint clean patch in the shelf's dust of the ornament that stood there and a brass
plate on the shelf's front engraved with it; the gold glow over a place while an ornament is carried over it;
and the mantel clock, 80 x 110, stopped and ticking. cottage.xml's "Mantel" stands them on the shelf (its top
at y 250).
"""

import os

from demo_art_lighthouse import shade, vertical_gradient

PIECE = (70, 72)
PLACE = (70, 94)
CLOCK = (80, 110)
OUTLINE = (34, 22, 12)
BRASS = (214, 168, 70)


def canvas(size):
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", size, (0, 0, 0, 0))
    return image, ImageDraw.Draw(image)


def candlestick_shape(draw, fill, outline, width=2, candle=True):
    """A brass candlestick on a round foot, its white candle with a flame, standing on the picture's foot."""
    draw.ellipse((12, 62, 58, 71), fill=fill, outline=outline, width=width)
    draw.polygon([(24, 64), (46, 64), (39, 40), (31, 40)], fill=fill, outline=outline)
    draw.ellipse((26, 34, 44, 44), fill=fill, outline=outline, width=width)
    draw.rectangle((31, 26, 39, 36), fill=fill, outline=outline, width=width)
    draw.ellipse((22, 22, 48, 30), fill=fill, outline=outline, width=width)
    if candle:
        draw.rectangle((30, 4, 40, 25), fill=(246, 240, 222) if fill == BRASS else fill, outline=outline, width=width)


def candlestick():
    image, draw = canvas(PIECE)
    draw.ellipse((10, 64, 60, 72), fill=(20, 12, 6, 90))
    candlestick_shape(draw, BRASS, OUTLINE)
    # The brass catches the fire's light on its left, the candle's wax on its right.
    draw.line([(28, 60), (33, 42)], fill=shade(BRASS, 1.3), width=2)
    draw.arc((14, 63, 56, 70), 160, 250, fill=shade(BRASS, 1.35), width=2)
    draw.line([(38, 6), (38, 24)], fill=(210, 204, 186), width=2)
    draw.line([(35, 4), (35, 0)], fill=OUTLINE, width=1)
    return image


def dog_shape(draw, fill, outline, width=2):
    """A seated china spaniel seen from the side: haunch, chest, head with a long ear, on a little plinth."""
    draw.rounded_rectangle((14, 62, 58, 71), radius=3, fill=fill, outline=outline, width=width)
    draw.ellipse((30, 30, 58, 66), fill=fill, outline=outline, width=width)
    draw.polygon([(22, 64), (30, 24), (44, 30), (40, 64)], fill=fill, outline=outline)
    draw.ellipse((16, 8, 42, 32), fill=fill, outline=outline, width=width)
    draw.ellipse((8, 16, 22, 26), fill=fill, outline=outline, width=width)


def china_dog():
    image, draw = canvas(PIECE)
    draw.ellipse((12, 64, 62, 72), fill=(20, 12, 6, 90))
    white = (244, 240, 232)
    dog_shape(draw, white, (70, 60, 56))
    # His red-brown patches, the long ear, the gilt collar and his black eye.
    draw.ellipse((36, 38, 52, 54), fill=(170, 74, 44))
    draw.ellipse((30, 12, 40, 34), fill=(150, 62, 36), outline=(70, 40, 30))
    draw.line([(24, 32), (40, 34)], fill=(214, 168, 70), width=3)
    draw.ellipse((20, 14, 25, 19), fill=(20, 20, 20))
    draw.rounded_rectangle((14, 62, 58, 71), radius=3, fill=(52, 92, 168), outline=(30, 40, 80), width=2)
    draw.arc((32, 32, 56, 62), 200, 290, fill=(255, 255, 255), width=2)
    return image


def ship_shape(draw, fill, outline, width=2):
    """A bottle lying on a wooden cradle, a ship in full sail inside it."""
    draw.rectangle((12, 58, 58, 71), fill=fill, outline=outline, width=width)
    draw.rounded_rectangle((4, 26, 58, 60), radius=14, fill=fill, outline=outline, width=width)
    draw.rectangle((56, 36, 68, 50), fill=fill, outline=outline, width=width)


def ship_in_bottle():
    image, draw = canvas(PIECE)
    draw.ellipse((8, 64, 64, 72), fill=(20, 12, 6, 90))
    # The cradle under the bottle, then the green glass with the ship inside and the cork.
    draw.rectangle((12, 58, 58, 71), fill=(120, 78, 40), outline=OUTLINE, width=2)
    draw.line([(14, 61), (56, 61)], fill=(160, 110, 62), width=2)
    draw.rounded_rectangle((4, 26, 58, 60), radius=14, fill=(120, 170, 150, 200), outline=(30, 70, 60), width=2)
    draw.rectangle((56, 36, 62, 50), fill=(120, 170, 150, 200), outline=(30, 70, 60), width=2)
    draw.rectangle((62, 37, 68, 49), fill=(170, 120, 70), outline=OUTLINE, width=1)
    draw.polygon([(12, 50), (50, 50), (44, 56), (18, 56)], fill=(110, 60, 30), outline=OUTLINE)
    draw.line([(30, 50), (30, 30)], fill=OUTLINE, width=2)
    draw.polygon([(31, 31), (44, 46), (31, 46)], fill=(248, 246, 236), outline=(90, 90, 90))
    draw.polygon([(29, 34), (18, 46), (29, 46)], fill=(248, 246, 236), outline=(90, 90, 90))
    draw.line([(8, 54), (54, 54)], fill=(60, 110, 170), width=3)
    draw.arc((8, 28, 40, 50), 190, 260, fill=(236, 250, 246), width=2)
    return image


def place(shape):
    """An ornament's place: its clean patch in the shelf's dust and, on the shelf's front below, a brass plate
    engraved with its outline (the piece standing there covers the patch, never the plate)."""
    from PIL import Image, ImageDraw
    image, draw = canvas(PLACE)
    patch, paint = canvas(PIECE)
    shape(paint, (214, 196, 170, 90), (240, 226, 200, 150), 1)
    image.alpha_composite(patch)
    draw.rounded_rectangle((15, 75, 55, 92), radius=3, fill=BRASS, outline=OUTLINE, width=2)
    draw.line([(17, 77), (53, 77)], fill=shade(BRASS, 1.3), width=1)
    icon, ink = canvas(PIECE)
    shape(ink, (92, 60, 24), (92, 60, 24), 1)
    icon = icon.resize((16, 16), Image.LANCZOS)
    image.alpha_composite(icon, (27, 76))
    return image


def glow():
    """The warm glow over a place an ornament is carried over."""
    from PIL import ImageFilter
    image, draw = canvas(PIECE)
    draw.ellipse((6, 8, 64, 70), fill=(255, 214, 110, 130))
    return image.filter(ImageFilter.GaussianBlur(6))


def clock(ticking):
    """The keeper's mantel clock: a walnut case with a round white dial under a brass bezel and a glass door
    over its pendulum; stopped at twenty past ten with the pendulum hanging straight, ticking with it swung to
    the side and the hands on."""
    import math
    image, draw = canvas(CLOCK)
    walnut = (104, 62, 32)
    draw.rounded_rectangle((10, 98, 70, 109), radius=2, fill=shade(walnut, 0.8), outline=OUTLINE, width=2)
    draw.rounded_rectangle((12, 2, 68, 100), radius=22, fill=walnut, outline=OUTLINE, width=2)
    vertical_gradient(draw, (16, 8, 20, 94), shade(walnut, 1.4), shade(walnut, 1.0))
    draw.ellipse((17, 10, 63, 56), fill=BRASS, outline=OUTLINE, width=2)
    draw.ellipse((21, 14, 59, 52), fill=(250, 246, 232), outline=(120, 100, 70), width=1)
    for hour in range(12):
        angle = math.radians(hour * 30)
        x, y = 40 + 16 * math.sin(angle), 33 - 16 * math.cos(angle)
        draw.ellipse((x - 1.5, y - 1.5, x + 1.5, y + 1.5), fill=(40, 30, 20))
    minutes, hours = (4, 10.3) if not ticking else (7, 10.6)
    for value, length, width in ((minutes / 12.0, 14, 2), (hours / 12.0, 9, 3)):
        angle = math.radians(value * 360)
        draw.line([(40, 33), (40 + length * math.sin(angle), 33 - length * math.cos(angle))], fill=(30, 20, 10),
                  width=width)
    draw.ellipse((38, 31, 42, 35), fill=(30, 20, 10))
    # The glass door over the pendulum, the pendulum itself and, ticking, the faint arc of its swing.
    draw.rounded_rectangle((26, 60, 54, 94), radius=4, fill=(40, 26, 16), outline=BRASS, width=2)
    swing = 6 if ticking else 0
    if ticking:
        draw.arc((22, 40, 58, 96), 60, 120, fill=(200, 170, 110), width=1)
    draw.line([(40, 62), (40 + swing, 86)], fill=BRASS, width=2)
    draw.ellipse((40 + swing - 6, 82, 40 + swing + 6, 93), fill=BRASS, outline=OUTLINE, width=1)
    draw.line([(29, 64), (33, 90)], fill=(120, 110, 100), width=1)
    return image


def write(folder):
    pictures = {
        "cottage_ornament_candle.png": candlestick(),
        "cottage_ornament_dog.png": china_dog(),
        "cottage_ornament_ship.png": ship_in_bottle(),
        "cottage_place_candle.png": place(candlestick_shape),
        "cottage_place_dog.png": place(dog_shape),
        "cottage_place_ship.png": place(ship_shape),
        "cottage_place_glow.png": glow(),
        "cottage_clock_stopped.png": clock(False),
        "cottage_clock_ticking.png": clock(True),
    }
    for name, image in pictures.items():
        image.save(os.path.join(folder, name))
