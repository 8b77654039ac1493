"""The workshop's carved cupboard (tools/make-demo-art.py calls write_art): a narrow oak wall cupboard right of the
lamp, above the quay door, whose door carries three carved symbols (a fish, a star and an anchor), each over a row of
notches that gives its place in the order; the symbols as the door's buttons, plain and pressed in; the cupboard
swung open on its shelf; the new wick coiled on that shelf and the wick's picture in the inventory bar; and the
harbour lantern's brass burner before a wick is put in it."""
import math
import os

from PIL import Image, ImageDraw

from demo_art_workshop_locks import BRASS, OAK, OUTLINE, planks, shade

CARVING = (150, 98, 52)
WICK = (236, 228, 206)
# The notches at each symbol's foot: the fish second, the star third, the anchor first.
NOTCHES = {"fish": 2, "star": 3, "anchor": 1}
SYMBOL_TOPS = {"fish": 12, "star": 60, "anchor": 108}


def canvas(width, height):
    picture = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    return picture, ImageDraw.Draw(picture)


def cupboard(opened):
    """The cupboard (96 x 164): oak sides and cornice; shut, its door with three recessed panels where the
    carvings sit; open, the door swung flat against the wall at the left and two shelves inside."""
    picture, draw = canvas(96, 164)
    draw.rectangle((4, 6, 95, 163), fill=(0, 0, 0, 70))
    draw.rectangle((0, 0, 91, 159), fill=shade(OAK, 0.8), outline=OUTLINE, width=2)
    draw.rectangle((0, 0, 91, 8), fill=shade(OAK, 1.25), outline=OUTLINE, width=2)
    if opened:
        draw.rectangle((8, 10, 83, 153), fill=shade(OAK, 0.35), outline=OUTLINE, width=2)
        draw.rectangle((8, 70, 83, 75), fill=shade(OAK, 1.0), outline=OUTLINE)
        draw.rectangle((8, 128, 83, 134), fill=shade(OAK, 1.0), outline=OUTLINE)
        # The door, swung round on its hinges, seen edge on at the left.
        draw.polygon([(0, 10), (8, 6), (8, 157), (0, 153)], fill=shade(OAK, 1.1), outline=OUTLINE)
        return picture
    planks(draw, (8, 10, 83, 153), OAK, 2)
    draw.rectangle((8, 10, 83, 153), outline=OUTLINE, width=2)
    for top in SYMBOL_TOPS.values():
        draw.rectangle((22, top - 3, 73, top + 47), fill=shade(OAK, 0.7), outline=shade(OAK, 0.45))
    draw.ellipse((76, 80, 82, 88), fill=shade(BRASS, 1.0), outline=OUTLINE)
    return picture


def fish(draw, pressed):
    colour = shade(CARVING, 0.75 if pressed else 1.15)
    draw.ellipse((6, 12, 32, 30), fill=colour, outline=OUTLINE)
    draw.polygon([(30, 21), (40, 12), (40, 30)], fill=colour, outline=OUTLINE)
    draw.ellipse((11, 17, 15, 21), fill=OUTLINE)
    draw.arc((12, 14, 28, 28), 300, 60, fill=shade(CARVING, 0.5), width=2)


def star(draw, pressed):
    colour = shade(CARVING, 0.75 if pressed else 1.15)
    points = [(22 + (17 if k % 2 == 0 else 7) * math.sin(k * math.pi / 5),
               21 - (17 if k % 2 == 0 else 7) * math.cos(k * math.pi / 5)) for k in range(10)]
    draw.polygon(points, fill=colour, outline=OUTLINE)
    draw.line([(22, 6), (22, 21)], fill=shade(CARVING, 1.5 if not pressed else 0.9))


def anchor(draw, pressed):
    colour = shade(CARVING, 0.75 if pressed else 1.15)
    draw.ellipse((17, 2, 27, 12), outline=colour, width=3)
    draw.line([(22, 12), (22, 36)], fill=colour, width=4)
    draw.line([(12, 17), (32, 17)], fill=colour, width=4)
    draw.arc((6, 18, 38, 40), 20, 160, fill=colour, width=4)
    draw.polygon([(4, 26), (10, 24), (8, 31)], fill=colour)
    draw.polygon([(40, 26), (34, 24), (36, 31)], fill=colour)


def symbol(drawing, notches, pressed):
    """A carved symbol (44 x 44) in its recess, lit from the top left, its notches cut in a strip along its foot;
    pressed, sunk in and in shadow."""
    picture, draw = canvas(44, 44)
    draw.rounded_rectangle((0, 0, 43, 43), radius=5, fill=shade(OAK, 0.55 if pressed else 0.85), outline=OUTLINE)
    draw.line([(2, 2), (41, 2)], fill=shade(OAK, 0.35 if pressed else 1.3), width=2)
    drawing(draw, pressed)
    draw.rectangle((6, 37, 37, 42), fill=shade(OAK, 0.95 if not pressed else 0.65))
    for k in range(notches):
        x = 22 - 5 * (notches - 1) + 10 * k
        draw.polygon([(x - 3, 37), (x + 3, 37), (x, 42)], fill=OUTLINE)
    return picture


def coiled_wick(draw, box):
    left, top, right, bottom = box
    for k in range(4):
        inset = 4 * k
        draw.ellipse((left + inset, top + inset // 2, right - inset, bottom - inset // 2),
                     outline=shade(WICK, 1.0 - 0.08 * k), width=4)
    draw.arc((left, top, right, bottom), 200, 320, fill=shade(WICK, 0.6), width=1)
    draw.line([(right - 6, (top + bottom) // 2), (right + 6, bottom - 2)], fill=shade(WICK, 0.95), width=4)


def wick_on_shelf():
    """The new wick (52 x 40): a coil of white cotton wick on the cupboard's shelf."""
    picture, draw = canvas(52, 40)
    draw.ellipse((4, 28, 48, 38), fill=(0, 0, 0, 80))
    coiled_wick(draw, (4, 6, 40, 34))
    return picture


def wick_icon():
    """The wick in the inventory bar (96 x 88)."""
    picture, draw = canvas(96, 88)
    draw.ellipse((10, 64, 86, 82), fill=(0, 0, 0, 70))
    coiled_wick(draw, (12, 14, 76, 72))
    return picture


def lantern_burner():
    """The lantern's brass burner without its wick (40 x 60): the collar empty."""
    picture, draw = canvas(40, 60)
    draw.rounded_rectangle((10, 46, 29, 55), radius=3, fill=shade(BRASS, 1.0), outline=OUTLINE)
    draw.line([(12, 48), (27, 48)], fill=shade(BRASS, 1.5))
    draw.rectangle((16, 42, 23, 46), fill=shade(BRASS, 0.6), outline=OUTLINE)
    return picture


PICTURES = {
    "workshop_cupboard.png": lambda: cupboard(False),
    "workshop_cupboard_open.png": lambda: cupboard(True),
    "workshop_wick.png": wick_on_shelf,
    "wick_icon.png": wick_icon,
    "harbour_lantern_burner.png": lantern_burner,
}
for _name, _drawing in (("fish", fish), ("star", star), ("anchor", anchor)):
    PICTURES["workshop_cupboard_%s.png" % _name] = (lambda d, n: lambda: symbol(d, n, False))(_drawing, NOTCHES[_name])
    PICTURES["workshop_cupboard_%s_over.png" % _name] = (lambda d, n: lambda: symbol(d, n, True))(_drawing, NOTCHES[_name])


def write_art(folder):
    for name, draw in PICTURES.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)
