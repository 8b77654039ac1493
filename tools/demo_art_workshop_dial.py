"""The oil store's inner door in the workshop's cellar and its brass dial (tools/make-demo-art.py calls
write_art): an iron inner door with a small brass plate, the dial's plate with its slot of three notches and
the store's mark engraved over the last one, the dial's knob in its four looks (plain brass, a green glow on
the right notch, amber near it, red far from it) and the brass push stud that checks it."""
import os

from PIL import Image, ImageDraw

from demo_art_workshop_locks import BRASS, IRON, OUTLINE, knob_body, shade

# The knob's notch centres on the plate (its slot runs from 40 to 200 at y 114).
NOTCHES = (60, 120, 180)


def inner_door():
    """The inner door (72 x 80): iron planks in a riveted frame, a small brass plate with three dots."""
    image = Image.new("RGBA", (72, 80), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for x in range(4, 68):
        t = (x - 4) / 63.0
        draw.line([(x, 4), (x, 76)], fill=shade(IRON, 1.25 - 0.5 * t))
    for x in (22, 40, 58):
        draw.line([(x, 6), (x, 74)], fill=shade(IRON, 0.6), width=2)
    draw.rectangle((3, 3, 68, 77), outline=OUTLINE, width=3)
    for x, y in ((9, 9), (62, 9), (9, 71), (62, 71)):
        draw.ellipse((x - 3, y - 3, x + 3, y + 3), fill=shade(IRON, 1.6), outline=OUTLINE)
    draw.rounded_rectangle((18, 30, 54, 50), radius=4, fill=shade(BRASS, 1.1), outline=OUTLINE, width=2)
    for x in (26, 36, 46):
        draw.ellipse((x - 2, 38, x + 2, 42), fill=shade(BRASS, 0.6))
    draw.line([(22, 33), (50, 33)], fill=shade(BRASS, 1.6))
    return image


def dial_plate():
    """The dial's plate (240 x 180): shaded brass, a dark slot with three notches, a flame engraved over the
    last notch (where the oil flows), rivets in its corners."""
    image = Image.new("RGBA", (240, 180), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((4, 6, 239, 179), radius=18, fill=(0, 0, 0, 100))
    for y in range(2, 175):
        t = (y - 2) / 172.0
        draw.line([(4, y), (232, y)], fill=shade(BRASS, 1.3 - 0.5 * t))
    draw.rounded_rectangle((2, 2, 234, 174), radius=18, outline=OUTLINE, width=3)
    draw.line([(20, 8), (214, 8)], fill=shade(BRASS, 1.7), width=2)
    draw.rounded_rectangle((40, 106, 200, 122), radius=8, fill=(30, 22, 12, 255), outline=OUTLINE, width=2)
    for x in NOTCHES:
        draw.line([(x, 92), (x, 102)], fill=OUTLINE, width=3)
        draw.ellipse((x - 3, 124, x + 3, 130), fill=shade(BRASS, 0.6))
    # The flame over the last notch.
    fx = NOTCHES[-1]
    draw.polygon([(fx, 50), (fx + 12, 72), (fx + 6, 86), (fx - 6, 86), (fx - 12, 72)],
                 fill=(214, 96, 30, 255), outline=OUTLINE)
    draw.polygon([(fx, 62), (fx + 6, 76), (fx, 84), (fx - 6, 76)], fill=(250, 210, 90, 255))
    for x, y in ((18, 20), (216, 20), (18, 156), (216, 156)):
        draw.ellipse((x - 5, y - 5, x + 5, y + 5), fill=shade(BRASS, 0.8), outline=OUTLINE)
        draw.ellipse((x - 3, y - 4, x + 1, y), fill=shade(BRASS, 1.6))
    return image


def dial_knob(glow):
    """The dial's knob (32 x 32): a domed brass knob with a grip line; glow tints its rim for the check's
    answer (None for plain brass)."""
    image = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    if glow is not None:
        draw.ellipse((0, 0, 31, 31), fill=glow + (200,))
    draw.ellipse((4, 5, 29, 30), fill=(0, 0, 0, 90))
    for r in range(12, 0, -1):
        draw.ellipse((16 - r - 1, 15 - r, 16 + r - 1, 15 + r), fill=shade(BRASS, 0.8 + 0.6 * (12 - r) / 12.0))
    draw.ellipse((3, 3, 28, 28), outline=OUTLINE, width=2)
    draw.line([(15, 7), (15, 24)], fill=shade(IRON, 0.7), width=3)
    draw.ellipse((9, 7, 14, 12), fill=(255, 246, 210, 200))
    return image


def check_stud(look):
    """The check stud (32 x 32): a round brass push button, lighter under the pointer, pressed in when held."""
    image, draw, dy = knob_body(look)
    image = image.resize((32, 32), Image.LANCZOS)
    draw = ImageDraw.Draw(image)
    draw.ellipse((11, 11 + dy, 21, 21 + dy), fill=(250, 235, 190, 255), outline=OUTLINE)
    return image


PICTURES = {
    "workshop_inner_door.png": inner_door,
    "workshop_dial_plate.png": dial_plate,
    "workshop_dial_knob.png": lambda: dial_knob(None),
    "workshop_dial_knob_right.png": lambda: dial_knob((60, 200, 80)),
    "workshop_dial_knob_near.png": lambda: dial_knob((236, 170, 40)),
    "workshop_dial_knob_wrong.png": lambda: dial_knob((210, 40, 30)),
    "workshop_dial_check.png": lambda: check_stud("up"),
    "workshop_dial_check_over.png": lambda: check_stud("over"),
    "workshop_dial_check_down.png": lambda: check_stud("down"),
}


def write_art(folder):
    for name, draw in PICTURES.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)
