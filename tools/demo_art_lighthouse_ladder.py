"""The keeper's ladder at the lighthouse's foot (tools/make-demo-art.py calls write_art): the ladder lying on
the flagstones before the stair door, its close-up with two rungs hanging loose off their pegs, those two
rungs loose and lashed back onto their pegs, the keeper's cord in the bar, and the ladder standing in the
open doorway up to the stair's first landing once it is mended.

Drawn with Pillow: wood lit from the top left, every piece outlined, so that it reads at a glance."""
import os

from PIL import Image, ImageDraw

OUTLINE = (34, 20, 10, 255)
WOOD = (168, 116, 62)


def shade(colour, factor):
    return tuple(max(0, min(255, int(c * factor))) for c in colour[:3]) + (255,)


def rail(draw, points, width):
    """A wooden rail along the points: dark edge, the wood, a lit line on its upper left."""
    draw.line(points, fill=OUTLINE, width=width + 4)
    draw.line(points, fill=shade(WOOD, 1.0), width=width)
    (x0, y0), (x1, y1) = points
    draw.line([(x0 - width // 4, y0 - width // 4), (x1 - width // 4, y1 - width // 4)], fill=shade(WOOD, 1.3),
              width=max(1, width // 3))


def ladder_lying():
    """The ladder on the floor, seen from above the flagstones at a slant: two long rails and six rungs, one
    of them slipped off its pegs."""
    image = Image.new("RGBA", (220, 60), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((14, 38, 210, 58), fill=(0, 0, 0, 70))
    rail(draw, [(10, 22), (210, 14)], 7)
    rail(draw, [(14, 46), (214, 38)], 7)
    for i in range(6):
        x = 28 + i * 34
        top = 22 - (x - 10) * 8 / 200
        bottom = 46 - (x - 14) * 8 / 200
        if i == 3:
            rail(draw, [(x - 6, top + 4), (x + 14, bottom - 1)], 5)
        else:
            rail(draw, [(x, top + 3), (x + 3, bottom - 3)], 5)
    return image


def ladder_closeup():
    """The close-up over the room: the ladder stood against the whitewashed wall of the stair, its rails
    sound, four rungs on their pegs and two gaps where the loose rungs hang. The keeper's cord is the
    player's to bring from the bar, so none lies here."""
    width, height = 400, 500
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((0, 0, width - 1, height - 1), radius=18, fill=(74, 52, 32, 255), outline=OUTLINE,
                           width=3)
    draw.rounded_rectangle((14, 14, width - 15, height - 15), radius=12, fill=(206, 200, 184, 255),
                           outline=(120, 110, 96, 255), width=2)
    # The wall's stones, faint.
    for row, y in enumerate(range(14, height - 14, 36)):
        draw.line([(16, y), (width - 16, y)], fill=(176, 170, 156, 255), width=2)
        for x in range(16 + (row % 2) * 40, width - 16, 80):
            draw.line([(x, y), (x, y + 36)], fill=(176, 170, 156, 255), width=2)
    # The landing's edge at the top, a dark gap of the broken flight below it.
    draw.rectangle((14, 40, width - 15, 62), fill=(96, 78, 58, 255), outline=OUTLINE)
    rail(draw, [(120, 50), (120, 470)], 16)
    rail(draw, [(280, 50), (280, 470)], 16)
    for i, y in enumerate(range(100, 460, 60)):
        # Each rung on its two iron pegs; the second and the fifth are the loose ones, drawn by their panels.
        for x in (120, 280):
            draw.ellipse((x - 5, y - 5, x + 5, y + 5), fill=(60, 60, 64, 255), outline=OUTLINE)
        if i in (1, 4):
            continue
        rail(draw, [(126, y), (274, y)], 12)
    return image


def loose_rung():
    """A rung hanging off one peg, tilted down to the right."""
    image = Image.new("RGBA", (170, 60), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    rail(draw, [(12, 12), (156, 46)], 12)
    return image


CORD = (196, 164, 104)


def lashing(draw, x, y):
    """The cord wound four times round a rung's end and its peg, each turn lit along its top."""
    for k in range(4):
        left = x - 9 + k * 5
        draw.line([(left, y - 10), (left + 4, y + 10)], fill=OUTLINE, width=6)
        draw.line([(left, y - 10), (left + 4, y + 10)], fill=CORD + (255,), width=4)
        draw.line([(left, y - 9), (left + 1, y - 5)], fill=shade(CORD, 1.25), width=2)


def lashed_rung():
    """A rung back across its two pegs (the panel's 8, 10 and 168, 10), the keeper's cord wound round each
    end."""
    image = Image.new("RGBA", (170, 60), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    rail(draw, [(14, 10), (162, 10)], 12)
    lashing(draw, 14, 10)
    lashing(draw, 156, 10)
    # The cord's cut ends hanging from the right lashing.
    draw.line([(160, 18), (164, 34)], fill=OUTLINE, width=5)
    draw.line([(160, 18), (164, 34)], fill=CORD + (255,), width=3)
    return image


def cord_item():
    """The keeper's cord in the bar: a hank of tarred hemp coiled round, its end tucked through, shaded
    from the top left."""
    image = Image.new("RGBA", (96, 88), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((14, 64, 84, 80), fill=(0, 0, 0, 60))
    for ring in range(5):
        box = (12 + ring * 4, 16 + ring * 3, 84 - ring * 4, 72 - ring * 3)
        draw.ellipse(box, outline=OUTLINE, width=8)
        draw.ellipse(box, outline=shade(CORD, 0.85 + ring * 0.06), width=5)
        draw.arc(box, 200, 300, fill=shade(CORD, 1.3), width=2)
    # The end tucked through the coil and hanging out at the bottom right.
    draw.line([(62, 40), (80, 70), (86, 82)], fill=OUTLINE, width=8)
    draw.line([(62, 40), (80, 70), (86, 82)], fill=CORD + (255,), width=5)
    return image


def ladder_up():
    """The mended ladder standing in the open stair door, up to the first landing (100 x 300, over the
    doorway's dark)."""
    image = Image.new("RGBA", (100, 300), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    rail(draw, [(18, 4), (10, 296)], 8)
    rail(draw, [(82, 4), (90, 296)], 8)
    for y in range(30, 290, 40):
        left = 18 - 8 * y / 292
        right = 82 + 8 * y / 292
        rail(draw, [(left + 4, y), (right - 4, y)], 6)
    return image


PICTURES = {
    "lighthouse_ladder_lying.png": ladder_lying,
    "lighthouse_ladder_closeup.png": ladder_closeup,
    "lighthouse_ladder_rung.png": loose_rung,
    "lighthouse_ladder_rung_lashed.png": lashed_rung,
    "lighthouse_cord.png": cord_item,
    "lighthouse_ladder_up.png": ladder_up,
}


def write_art(folder):
    for name, draw in PICTURES.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)
