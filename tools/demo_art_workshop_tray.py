"""The catch of the workshop's cellar lever (tools/make-demo-art.py calls write_art): an oak box with a brass
tray let into it, whose groove of three cells holds a steel ball at its left end and a brass cup at its right
end, under the catch's bolt; the direction arrows that show beside the ball once it is clicked; the lever's
catch as the room shows it (a small brass box on the lever's plate, its bolt across the rod)."""
import math
import os

from PIL import Image, ImageDraw

OUTLINE = (28, 20, 12, 255)
BRASS = (200, 155, 60)
STEEL = (150, 156, 166)
OAK = (112, 70, 36)
CELL = 64


def shade(colour, factor, alpha=255):
    return tuple(max(0, min(255, int(c * factor))) for c in colour[:3]) + (alpha,)


def tray_frame():
    """The close-up (256 x 150): an oak box lit from the top, the brass tray's rim round the groove (which the
    minigame's own picture fills at 32, 48) and, over the cup's end, the catch's steel bolt in its staple."""
    image = Image.new("RGBA", (256, 150), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((0, 0, 255, 149), radius=12, fill=(30, 20, 12, 235), outline=OUTLINE, width=3)
    for y in range(8, 142):
        t = (y - 8) / 134.0
        draw.line([(8, y), (247, y)], fill=shade(OAK, 1.25 - 0.5 * t))
    for x in (88, 168):
        draw.line([(x, 8), (x, 141)], fill=shade(OAK, 0.55), width=2)
    draw.rounded_rectangle((8, 8, 247, 141), radius=8, outline=OUTLINE, width=2)
    # The tray's brass rim, bevelled: light above and left, dark below and right.
    draw.rounded_rectangle((22, 38, 234, 122), radius=10, fill=shade(BRASS, 1.0), outline=OUTLINE, width=2)
    draw.line([(30, 41), (226, 41)], fill=shade(BRASS, 1.55), width=2)
    draw.line([(30, 119), (226, 119)], fill=shade(BRASS, 0.6), width=2)
    # The bolt's staple above the cup and the bolt itself, slid across into the box's side.
    draw.rectangle((186, 14, 226, 32), fill=shade(STEEL, 0.9), outline=OUTLINE, width=2)
    for y in range(19, 28):
        t = (y - 19) / 8.0
        draw.line([(150, y), (244, y)], fill=shade(STEEL, 1.5 - 0.7 * t))
    draw.rectangle((150, 19, 244, 27), outline=OUTLINE)
    draw.ellipse((144, 15, 158, 31), fill=shade(STEEL, 1.2), outline=OUTLINE)
    # Screws in the corners of the rim.
    for x, y in ((32, 48), (224, 48), (32, 112), (224, 112)):
        draw.ellipse((x - 3, y - 3, x + 3, y + 3), fill=shade(BRASS, 0.7), outline=OUTLINE)
    return image


def tray_groove():
    """The groove (192 x 64, three cells): a dark channel in the brass, its floor shaded as a half pipe."""
    image = Image.new("RGBA", (3 * CELL, CELL), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for y in range(6, CELL - 6):
        t = (y - 6) / float(CELL - 13)
        light = 0.35 + 0.5 * math.sin(math.pi * t)
        draw.line([(6, y), (3 * CELL - 7, y)], fill=shade((120, 90, 50), light))
    draw.rounded_rectangle((4, 4, 3 * CELL - 5, CELL - 5), radius=26, outline=OUTLINE, width=3)
    return image


def tray_cup():
    """The cup at the groove's right end (64 x 64): a round brass socket sunk into the floor, dark inside."""
    image = Image.new("RGBA", (CELL, CELL), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((8, 8, 56, 56), fill=shade(BRASS, 1.2), outline=OUTLINE, width=2)
    for r in range(20, 0, -1):
        t = r / 20.0
        draw.ellipse((32 - r, 33 - r, 32 + r, 33 + r), fill=shade((60, 40, 16), 0.4 + 0.6 * t))
    draw.arc((10, 10, 54, 54), 200, 320, fill=shade(BRASS, 1.7), width=2)
    return image


def tray_ball():
    """The steel ball (64 x 64): shaded from the top left, a bright highlight, a soft shadow under it."""
    image = Image.new("RGBA", (CELL, CELL), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((12, 44, 56, 58), fill=(0, 0, 0, 80))
    for r in range(24, 0, -1):
        t = r / 24.0
        offset = (1.0 - t) * 8
        draw.ellipse((32 - offset - r, 30 - offset - r, 32 - offset + r, 30 - offset + r),
                     fill=shade(STEEL, 0.55 + 0.9 * (1.0 - t)))
    draw.ellipse((8, 6, 56, 54), outline=OUTLINE, width=2)
    draw.ellipse((18, 14, 28, 22), fill=(255, 255, 255, 220))
    return image


def tray_arrow(direction):
    """A direction arrow (64 x 64) in the neighbour cell: a green enamel arrow with a dark rim, pointing
    `direction` (0 up, 1 down, 2 left, 3 right)."""
    image = Image.new("RGBA", (CELL, CELL), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    right = [(14, 24), (34, 24), (34, 12), (54, 32), (34, 52), (34, 40), (14, 40)]
    turn = {3: 0.0, 1: 90.0, 2: 180.0, 0: 270.0}[direction]
    angle = math.radians(turn)
    points = [(32 + (x - 32) * math.cos(angle) - (y - 32) * math.sin(angle),
               32 + (x - 32) * math.sin(angle) + (y - 32) * math.cos(angle)) for x, y in right]
    draw.polygon([(x + 2, y + 2) for x, y in points], fill=(0, 0, 0, 90))
    draw.polygon(points, fill=(70, 170, 80, 255), outline=OUTLINE)
    inner = [(32 + (x - 32) * 0.7, 32 + (y - 32) * 0.7) for x, y in points]
    draw.polygon(inner, fill=(130, 215, 130, 255))
    return image


def lever_catch():
    """The catch on the lever's plate as the room shows it (40 x 26): a small brass box, its bolt across."""
    image = Image.new("RGBA", (40, 26), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for y in range(2, 24):
        t = (y - 2) / 21.0
        draw.line([(3, y), (36, y)], fill=shade(BRASS, 1.35 - 0.6 * t))
    draw.rounded_rectangle((2, 2, 37, 23), radius=4, outline=OUTLINE, width=2)
    draw.rectangle((8, 10, 39, 15), fill=shade(STEEL, 1.2), outline=OUTLINE)
    draw.ellipse((12, 6, 18, 12), fill=shade(STEEL, 0.7), outline=OUTLINE)
    return image


PICTURES = {
    "workshop_tray_frame.png": tray_frame,
    "workshop_tray_groove.png": tray_groove,
    "workshop_tray_cup.png": tray_cup,
    "workshop_tray_ball.png": tray_ball,
    "workshop_tray_up.png": lambda: tray_arrow(0),
    "workshop_tray_down.png": lambda: tray_arrow(1),
    "workshop_tray_left.png": lambda: tray_arrow(2),
    "workshop_tray_right.png": lambda: tray_arrow(3),
    "workshop_lever_catch.png": lever_catch,
}


def write_art(folder):
    for name, draw in PICTURES.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)
