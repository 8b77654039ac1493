"""The attic's sewing box (tools/make-demo-art.py calls write_art): the box with its tray of three shaped
places and its side compartment, the three painted wooden blocks that fit the tray, the soft cloth that lies
under it, and the soot over the lantern glass in the old chest, which the cloth rubs away."""
import os
import random

from PIL import Image, ImageDraw, ImageFilter

OUTLINE = (30, 18, 10, 255)
CELL = 32
# The tray's three places, cell by cell (column, row) in a 3 x 3 grid: the long block along the top, the two
# corner blocks below it. The blocks' pictures and the tray's seams follow the same cells.
PLACES = {
    "long": ((0, 0), (1, 0), (2, 0)),
    "left": ((0, 1), (1, 1), (0, 2)),
    "right": ((2, 1), (1, 2), (2, 2)),
}
COLOURS = {"long": (176, 58, 46), "left": (64, 132, 72), "right": (58, 92, 160)}


def shade(colour, factor, alpha=255):
    return tuple(max(0, min(255, int(c * factor))) for c in colour[:3]) + (alpha,)


def wood(draw, box, colour, seed):
    """Planks of wood lit from the top left with a fine grain."""
    left, top, right, bottom = box
    rng = random.Random(seed)
    for y in range(top, bottom + 1):
        t = (y - top) / max(1, bottom - top)
        draw.line([(left, y), (right, y)], fill=shade(colour, 1.15 - 0.35 * t))
    for _ in range((right - left) // 6):
        y = rng.randint(top + 2, bottom - 2)
        x0 = rng.randint(left, right - 20)
        draw.line([(x0, y), (x0 + rng.randint(12, 40), y)], fill=shade(colour, 0.8))


def sewing_box():
    """The open box on the floor (272 x 200): a wooden rim, the tray's felt-lined recess on the left with the
    seams of its three places, and the side compartment on the right with a spool and a pincushion."""
    image = Image.new("RGBA", (272, 200), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((6, 10, 271, 199), radius=14, fill=(0, 0, 0, 90))
    draw.rounded_rectangle((0, 0, 265, 193), radius=14, fill=shade((140, 90, 48), 1.0), outline=OUTLINE, width=3)
    wood(draw, (8, 6, 258, 186), (140, 90, 48), 7)
    draw.rounded_rectangle((0, 0, 265, 193), radius=14, outline=OUTLINE, width=3)
    draw.line([(12, 5), (254, 5)], fill=shade((140, 90, 48), 1.5), width=2)
    # The tray's recess: felt, darker at its back edge.
    tray = (14, 54, 122, 162)
    draw.rectangle(tray, fill=(70, 34, 40, 255), outline=OUTLINE, width=2)
    for name, cells in PLACES.items():
        for column, row in cells:
            x, y = 20 + column * CELL, 60 + row * CELL
            draw.rectangle((x, y, x + CELL - 1, y + CELL - 1), fill=shade(COLOURS[name], 0.45))
    # Seams between the places: where two cells belong to different places a stitched line runs.
    owner = {cell: name for name, cells in PLACES.items() for cell in cells}
    for (column, row), name in owner.items():
        x, y = 20 + column * CELL, 60 + row * CELL
        if owner.get((column + 1, row), name) != name:
            draw.line([(x + CELL - 1, y), (x + CELL - 1, y + CELL - 1)], fill=(235, 215, 170, 255), width=2)
        if owner.get((column, row + 1), name) != name:
            draw.line([(x, y + CELL - 1), (x + CELL - 1, y + CELL - 1)], fill=(235, 215, 170, 255), width=2)
    draw.rectangle((20, 60, 115, 155), outline=(235, 215, 170, 255), width=1)
    draw.line([(16, 56), (120, 56)], fill=(30, 14, 16, 255), width=3)
    # The side compartment.
    draw.rectangle((128, 12, 258, 184), fill=(96, 44, 52, 255), outline=OUTLINE, width=2)
    draw.line([(130, 14), (256, 14)], fill=(40, 18, 22, 255), width=3)
    # A spool of red thread and a pincushion at the compartment's foot, clear of where the blocks lie.
    draw.rectangle((136, 160, 166, 178), fill=(200, 170, 120, 255), outline=OUTLINE)
    draw.rectangle((139, 163, 163, 175), fill=(190, 40, 40, 255))
    for x in range(141, 163, 3):
        draw.line([(x, 163), (x + 2, 175)], fill=(130, 20, 20, 255))
    draw.ellipse((230, 150, 256, 180), fill=(200, 60, 70, 255), outline=OUTLINE, width=2)
    draw.arc((234, 154, 250, 170), 200, 280, fill=(240, 150, 150, 255), width=2)
    for x, y in ((238, 156), (246, 160), (242, 152)):
        draw.line([(x, y), (x + 3, y - 9)], fill=(200, 200, 210, 255), width=1)
        draw.ellipse((x + 2, y - 12, x + 5, y - 9), fill=(230, 200, 60, 255))
    return image


def block(name):
    """A painted wooden block of the tray's place: a raised, bevelled square a cell, lit from the top left,
    outlined where the shape ends."""
    cells = PLACES[name]
    columns = [c for c, _ in cells]
    rows = [r for _, r in cells]
    left, top = min(columns), min(rows)
    width = (max(columns) - left + 1) * CELL
    height = (max(rows) - top + 1) * CELL
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    colour = COLOURS[name]
    local = {(c - left, r - top) for c, r in cells}
    for column, row in local:
        x, y = column * CELL, row * CELL
        draw.rectangle((x, y, x + CELL - 1, y + CELL - 1), fill=shade(colour, 1.0))
        draw.polygon([(x, y), (x + CELL - 1, y), (x + CELL - 5, y + 4), (x + 4, y + 4)], fill=shade(colour, 1.35))
        draw.polygon([(x, y), (x + 4, y + 4), (x + 4, y + CELL - 5), (x, y + CELL - 1)], fill=shade(colour, 1.2))
        draw.polygon([(x + CELL - 1, y), (x + CELL - 1, y + CELL - 1), (x + CELL - 5, y + CELL - 5),
                      (x + CELL - 5, y + 4)], fill=shade(colour, 0.7))
        draw.polygon([(x, y + CELL - 1), (x + CELL - 1, y + CELL - 1), (x + CELL - 5, y + CELL - 5),
                      (x + 4, y + CELL - 5)], fill=shade(colour, 0.6))
    for column, row in local:
        x, y = column * CELL, row * CELL
        if (column - 1, row) not in local:
            draw.line([(x, y), (x, y + CELL - 1)], fill=OUTLINE, width=2)
        if (column + 1, row) not in local:
            draw.line([(x + CELL - 1, y), (x + CELL - 1, y + CELL - 1)], fill=OUTLINE, width=2)
        if (column, row - 1) not in local:
            draw.line([(x, y), (x + CELL - 1, y)], fill=OUTLINE, width=2)
        if (column, row + 1) not in local:
            draw.line([(x, y + CELL - 1), (x + CELL - 1, y + CELL - 1)], fill=OUTLINE, width=2)
    return image


def cloth(width, height):
    """A folded chamois cloth: a soft pale-yellow square folded over itself, with shaded folds and a hem."""
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    sx, sy = width / 72.0, height / 56.0

    def p(x, y):
        return (x * sx, y * sy)

    draw.ellipse((p(6, 44) + p(70, 55)), fill=(0, 0, 0, 70))
    draw.polygon([p(6, 16), p(58, 8), p(68, 40), p(14, 50)], fill=(222, 196, 120, 255), outline=OUTLINE)
    draw.polygon([p(6, 16), p(40, 12), p(46, 36), p(10, 40)], fill=(238, 214, 142, 255), outline=OUTLINE)
    draw.line([p(10, 40), p(46, 36)], fill=(170, 140, 70, 255), width=max(1, int(2 * sx)))
    for k in range(3):
        draw.line([p(16 + 8 * k, 18), p(20 + 8 * k, 32)], fill=(200, 170, 96, 255), width=max(1, int(sx)))
    draw.line([p(46, 36), p(64, 38)], fill=(180, 150, 80, 255), width=max(1, int(sx)))
    return image


def glass_soot():
    """Soot over the lantern glass (52 x 68, laid over the glass in the chest): a blotchy black film over the
    whole chimney, thickest in the middle, with a dull grey smear where a finger tried it."""
    image = Image.new("RGBA", (52, 68), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((7, 6, 45, 62), radius=7, fill=(34, 30, 26, 205))
    rng = random.Random(12)
    for _ in range(40):
        x, y = rng.randint(12, 40), rng.randint(12, 56)
        r = rng.randint(3, 7)
        draw.ellipse((x - r, y - r, x + r, y + r), fill=(12, 10, 8, rng.randint(150, 230)))
    image = image.filter(ImageFilter.GaussianBlur(1.5))
    draw = ImageDraw.Draw(image)
    draw.line([(18, 16), (22, 50)], fill=(130, 126, 120, 150), width=3)
    draw.rounded_rectangle((7, 6, 45, 62), radius=7, outline=(20, 16, 12, 255), width=1)
    return image


PICTURES = {
    "attic_sewing_box.png": sewing_box,
    "attic_block_long.png": lambda: block("long"),
    "attic_block_left.png": lambda: block("left"),
    "attic_block_right.png": lambda: block("right"),
    "attic_cloth.png": lambda: cloth(72, 56),
    "cloth_icon.png": lambda: cloth(96, 88),
    "attic_glass_soot.png": glass_soot,
}


def write_art(folder):
    for name, draw in PICTURES.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)
