"""Grandfather's iron strongbox in the workshop's chest (tools/make-demo-art.py calls write_art): the box as the
open chest shows it, shut and open; its close-up, the box's riveted front with the lid's inside at the left,
where an empty hook is screwed; the brass lock plate with its keyhole, the keyhole's swing cover, the picklock
hanging from the hook by its ring, and the picklock itself, its tip up, as the cursor carries it and as it
stands seated in the keyhole."""
import os

from PIL import Image, ImageDraw

OUTLINE = (24, 20, 18, 255)
IRON = (78, 80, 88)
BRASS = (200, 155, 60)
STEEL = (170, 176, 186)
WOOD = (120, 72, 38)


def shade(colour, factor, alpha=255):
    return tuple(max(0, min(255, int(c * factor))) for c in colour[:3]) + (alpha,)


def rivets(draw, points):
    for x, y in points:
        draw.ellipse((x - 3, y - 3, x + 3, y + 3), fill=shade(IRON, 1.7), outline=OUTLINE)


def iron_face(draw, box):
    """A plate of iron lit from the top left: lighter up and left, darker down and right."""
    left, top, right, bottom = box
    for y in range(top, bottom + 1):
        t = (y - top) / max(1.0, float(bottom - top))
        draw.line([(left, y), (right, y)], fill=shade(IRON, 1.35 - 0.55 * t))
    draw.rectangle(box, outline=OUTLINE, width=2)


def strongbox(opened):
    """The box standing in the chest's mouth (80 x 52): riveted iron, a little brass lock plate; open, the lid
    stands up behind and the inside is dark."""
    image = Image.new("RGBA", (80, 52), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    if opened:
        iron_face(draw, (6, 0, 73, 16))
        draw.rectangle((4, 16, 75, 24), fill=(22, 20, 20, 255), outline=OUTLINE, width=2)
    else:
        iron_face(draw, (4, 10, 75, 22))
        draw.line([(6, 12), (73, 12)], fill=shade(IRON, 2.0))
    iron_face(draw, (4, 22, 75, 51))
    rivets(draw, [(10, 28), (70, 28), (10, 45), (70, 45)])
    draw.rectangle((32, 26, 48, 46), fill=shade(BRASS, 1.1), outline=OUTLINE)
    draw.ellipse((37, 30, 43, 36), fill=OUTLINE)
    draw.polygon([(38, 35), (42, 35), (41, 42), (39, 42)], fill=OUTLINE)
    return image


def closeup():
    """The close-up (256 x 220): a dark frame, the lid's wooden inside at the left with its empty hook, and the
    box's front of riveted iron at the right, where the lock plate sits (its own picture, at 140, 50)."""
    image = Image.new("RGBA", (256, 220), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((0, 0, 255, 219), radius=12, fill=(26, 22, 20, 240), outline=OUTLINE, width=3)
    # The lid's inside: planks, lit from above.
    for y in range(10, 210):
        t = (y - 10) / 200.0
        draw.line([(10, y), (92, y)], fill=shade(WOOD, 1.2 - 0.5 * t))
    for x in (38, 65):
        draw.line([(x, 10), (x, 209)], fill=shade(WOOD, 0.55), width=2)
    draw.rectangle((10, 10, 92, 209), outline=OUTLINE, width=2)
    # The hook: a brass screw plate and its curved arm.
    draw.rectangle((28, 26, 44, 40), fill=shade(BRASS, 1.15), outline=OUTLINE)
    draw.arc((26, 30, 46, 56), 300, 180, fill=OUTLINE, width=5)
    draw.arc((27, 31, 45, 55), 300, 180, fill=shade(BRASS, 1.4), width=3)
    # The box's front.
    iron_face(draw, (100, 10, 245, 209))
    draw.line([(102, 12), (243, 12)], fill=shade(IRON, 2.0), width=2)
    draw.rectangle((100, 180, 245, 192), fill=shade(IRON, 0.8), outline=OUTLINE)
    rivets(draw, [(110, 22), (235, 22), (110, 170), (235, 170), (172, 22), (172, 200), (110, 200), (235, 200)])
    return image


def lock_plate():
    """The lock plate (80 x 110): brass, bevelled, screwed at its corners, a keyhole whose centre is (40, 48)."""
    image = Image.new("RGBA", (80, 110), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for y in range(2, 108):
        t = (y - 2) / 105.0
        draw.line([(3, y), (76, y)], fill=shade(BRASS, 1.4 - 0.6 * t))
    draw.rounded_rectangle((2, 2, 77, 107), radius=10, outline=OUTLINE, width=3)
    draw.line([(10, 6), (70, 6)], fill=shade(BRASS, 1.8), width=2)
    for x, y in ((12, 12), (68, 12), (12, 98), (68, 98)):
        draw.ellipse((x - 4, y - 4, x + 4, y + 4), fill=shade(BRASS, 0.7), outline=OUTLINE)
        draw.line([(x - 3, y), (x + 3, y)], fill=OUTLINE)
    draw.ellipse((33, 39, 47, 53), fill=(14, 10, 6, 255))
    draw.polygon([(35, 50), (45, 50), (43, 70), (37, 70)], fill=(14, 10, 6, 255))
    return image


def keyhole_cover():
    """The keyhole's swing cover (24 x 36): a brass drop hanging from its pin over the keyhole."""
    image = Image.new("RGBA", (24, 36), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.polygon([(4, 4), (20, 4), (22, 22), (12, 34), (2, 22)], fill=shade(BRASS, 1.05), outline=OUTLINE)
    draw.line([(6, 7), (18, 7)], fill=shade(BRASS, 1.6), width=2)
    draw.ellipse((9, 2, 15, 8), fill=shade(BRASS, 0.7), outline=OUTLINE)
    return image


def picklock(hanging):
    """The picklock, tip up: a thin steel pick with a bent tip and a wooden grip bound with brass; hanging, it
    hangs tip down from the hook by the ring at the grip's end (28 x 96), otherwise 20 x 80."""
    width, height = (28, 96) if hanging else (20, 80)
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    cx = width // 2
    if hanging:
        # The ring on the hook, then the grip, then the pick pointing down.
        draw.ellipse((cx - 7, 0, cx + 7, 14), outline=OUTLINE, width=4)
        draw.ellipse((cx - 6, 1, cx + 6, 13), outline=shade(STEEL, 1.2), width=2)
        grip = (cx - 6, 14, cx + 6, 46)
        pick = (cx - 2, 46, cx + 1, height - 8)
        tip = [(cx - 2, height - 8), (cx + 1, height - 8), (cx + 6, height - 2), (cx + 4, height - 1)]
    else:
        grip = (cx - 6, height - 34, cx + 6, height - 2)
        pick = (cx - 2, 6, cx + 1, height - 34)
        tip = [(cx - 2, 7), (cx + 1, 7), (cx + 6, 1), (cx + 4, 0)]
    for x in range(pick[0], pick[2] + 1):
        draw.line([(x, pick[1]), (x, pick[3])], fill=shade(STEEL, 1.3 - 0.2 * (x - pick[0])))
    draw.rectangle(pick, outline=OUTLINE)
    draw.polygon(tip, fill=shade(STEEL, 1.2), outline=OUTLINE)
    for x in range(grip[0], grip[2] + 1):
        draw.line([(x, grip[1]), (x, grip[3])], fill=shade(WOOD, 1.4 - 0.07 * (x - grip[0])))
    draw.rounded_rectangle(grip, radius=3, outline=OUTLINE, width=2)
    for y in (grip[1] + 3, grip[3] - 4):
        draw.rectangle((grip[0], y, grip[2], y + 2), fill=shade(BRASS, 1.2), outline=OUTLINE)
    return image


PICTURES = {
    "workshop_strongbox.png": lambda: strongbox(False),
    "workshop_strongbox_open.png": lambda: strongbox(True),
    "workshop_strongbox_closeup.png": closeup,
    "workshop_strongbox_lock.png": lock_plate,
    "workshop_strongbox_cover.png": keyhole_cover,
    "workshop_picklock.png": lambda: picklock(False),
    "workshop_picklock_hanging.png": lambda: picklock(True),
}


def write_art(folder):
    for name, draw in PICTURES.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)
