"""The workshop's tangled net over the hose's reel (tools/make-demo-art.py calls write_art): the net caught
round the reel as the room shows it, its close-up (the green hose coiled on its reel behind), the net's
cork knots and its cord, tan where it runs free and reddened where it crosses another."""
import os

from PIL import Image, ImageDraw

from demo_art_workshop_locks import OAK, OUTLINE, shade

HOSE = (60, 150, 70)
CORD = (196, 170, 120)
CROSSED = (190, 70, 50)
CORK = (170, 120, 70)


def coiled_hose(draw, cx, cy, outer, rings):
    for i in range(rings):
        r = outer - i * (outer / (rings + 1))
        draw.ellipse((cx - r, cy - r, cx + r, cy + r), outline=OUTLINE, width=2)
        draw.ellipse((cx - r + 2, cy - r + 2, cx + r - 2, cy + r - 2), outline=shade(HOSE, 1.0 + 0.08 * i), width=4)
    draw.ellipse((cx - 8, cy - 8, cx + 8, cy + 8), fill=shade(OAK, 1.2), outline=OUTLINE)


def net_strands(draw, box, colour, width):
    left, top, right, bottom = box
    step = 12
    for k in range(-6, 12):
        draw.line([(left + k * step, top), (left + k * step + (bottom - top), bottom)], fill=colour, width=width)
        draw.line([(right - k * step, top), (right - k * step - (bottom - top), bottom)], fill=colour, width=width)


def net_on_reel():
    """The net as the room shows it (drawn 96 x 96, shown 76 x 76 beside the reel's hub): a ragged patch of tan netting caught over the reel, two cork
    knots hanging from it, the reel's coils dark under it."""
    image = Image.new("RGBA", (96, 96), (0, 0, 0, 0))
    mask = Image.new("L", (96, 96), 0)
    ImageDraw.Draw(mask).polygon([(6, 30), (30, 6), (70, 10), (92, 40), (84, 82), (44, 92), (10, 70)], fill=255)
    layer = Image.new("RGBA", (96, 96), (0, 0, 0, 0))
    net_strands(ImageDraw.Draw(layer), (0, 0, 96, 96), shade(CORD, 0.55), 3)
    net_strands(ImageDraw.Draw(layer), (0, 0, 96, 96), shade(CORD, 1.05), 1)
    image.paste(layer, (0, 0), mask)
    draw = ImageDraw.Draw(image)
    for x, y in ((20, 62), (74, 30), (60, 84)):
        draw.ellipse((x - 7, y - 7, x + 7, y + 7), fill=shade(CORK, 1.0), outline=OUTLINE)
        draw.ellipse((x - 4, y - 5, x, y - 1), fill=shade(CORK, 1.5))
    return image


def net_closeup():
    """The close-up (300 x 300): the reel seen near on an oak board, its hose coiled round the hub, a rounded
    dark border; the net's knots and cords are laid over it by the game."""
    image = Image.new("RGBA", (300, 300), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((4, 6, 299, 299), radius=20, fill=(0, 0, 0, 110))
    draw.rounded_rectangle((0, 0, 294, 294), radius=20, fill=shade(OAK, 0.8), outline=OUTLINE, width=3)
    for y in range(8, 288, 2):
        t = (y - 8) / 280
        draw.line([(8, y), (286, y)], fill=shade(OAK, 0.95 - 0.3 * t))
    for x in (80, 150, 220):
        draw.line([(x, 8), (x, 286)], fill=shade(OAK, 0.55), width=2)
    coiled_hose(draw, 147, 147, 120, 6)
    draw.rounded_rectangle((0, 0, 294, 294), radius=20, outline=OUTLINE, width=3)
    draw.rounded_rectangle((4, 4, 290, 290), radius=18, outline=shade(OAK, 1.4), width=2)
    return image


def knot():
    """A cork float the net's cords are knotted to (24 x 24), lit from the top left, the knot's cross on it."""
    image = Image.new("RGBA", (24, 24), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((1, 2, 23, 23), fill=(0, 0, 0, 80))
    draw.ellipse((0, 0, 21, 21), fill=shade(CORK, 1.0), outline=OUTLINE, width=2)
    draw.ellipse((4, 3, 11, 9), fill=shade(CORK, 1.5))
    draw.line([(6, 6), (15, 15)], fill=shade(CORD, 0.7), width=2)
    draw.line([(15, 6), (6, 15)], fill=shade(CORD, 0.7), width=2)
    return image


def cord(colour):
    """A length of cord (6 x 32), stretched between two knots: twisted, lighter along its middle."""
    image = Image.new("RGBA", (6, 32), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle((0, 0, 5, 31), fill=shade(colour, 0.6))
    draw.rectangle((1, 0, 4, 31), fill=shade(colour, 1.0))
    for y in range(0, 32, 6):
        draw.line([(1, y), (4, y + 3)], fill=shade(colour, 1.35))
    return image


PICTURES = {
    "workshop_net.png": lambda: net_on_reel().resize((76, 76), Image.LANCZOS),
    "workshop_net_closeup.png": net_closeup,
    "workshop_net_knot.png": knot,
    "workshop_net_cord.png": lambda: cord(CORD),
    "workshop_net_cord_crossed.png": lambda: cord(CROSSED),
}


def write_art(folder):
    for name, draw in PICTURES.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)
