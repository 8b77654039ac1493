"""The keeper's snow globe on the cottage's mantel (make-demo-art.py calls `write(folder)`): the little globe
on its walnut base, 56 x 58, shut and with the base's drawer out on grandfather's slip; the globe brought
close, 400 x 440, a glass dome in falling snow over a painted block seen from a corner; and the block's three
motifs, the star, the ship and the lighthouse, each drawn for each of the block's faces: the top, 180 x 104,
and the left and the right, 90 x 156 (cottage.xml's "SnowGlobeGame" lays the faces edge to edge).
"""

import math
import os

from demo_art_lighthouse import shade, vertical_gradient

OUTLINE = (34, 22, 12)
WALNUT = (104, 62, 32)
SQUARE = 120
TOP = (180, 104)
SIDE = (90, 156)
BIG = (400, 440)
SMALL = (56, 58)


def canvas(size):
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", size, (0, 0, 0, 0))
    return image, ImageDraw.Draw(image)


def star_points(cx, cy, outer, inner, count=5):
    points = []
    for index in range(count * 2):
        radius = outer if index % 2 == 0 else inner
        angle = math.pi * index / count - math.pi / 2
        points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return points


def motif_star():
    """A gold star on the night's blue, little stars round it."""
    image, draw = canvas((SQUARE, SQUARE))
    vertical_gradient(draw, (0, 0, SQUARE, SQUARE), (30, 44, 96), (14, 20, 54))
    for x, y in ((18, 20), (98, 26), (24, 96), (100, 98), (60, 14)):
        draw.polygon(star_points(x, y, 5, 2), fill=(240, 236, 200))
    draw.polygon(star_points(60, 64, 40, 16), fill=(240, 196, 60), outline=(120, 80, 20))
    draw.polygon(star_points(56, 58, 16, 7), fill=(255, 232, 140))
    return image


def motif_ship():
    """A ship under sail on a green sea under a pale sky."""
    image, draw = canvas((SQUARE, SQUARE))
    vertical_gradient(draw, (0, 0, SQUARE, 78), (170, 204, 230), (226, 236, 240))
    vertical_gradient(draw, (0, 78, SQUARE, SQUARE), (50, 120, 120), (24, 70, 80))
    draw.polygon([(22, 78), (98, 78), (88, 94), (32, 94)], fill=(120, 64, 30), outline=OUTLINE)
    draw.line([(60, 78), (60, 22)], fill=OUTLINE, width=3)
    draw.polygon([(62, 26), (92, 70), (62, 70)], fill=(250, 248, 238), outline=(80, 80, 80))
    draw.polygon([(58, 30), (30, 70), (58, 70)], fill=(250, 248, 238), outline=(80, 80, 80))
    draw.polygon([(60, 14), (74, 19), (60, 24)], fill=(200, 40, 40))
    for y in (100, 110):
        draw.arc((6, y - 6, 40, y + 6), 200, 340, fill=(200, 230, 230), width=2)
        draw.arc((70, y - 4, 110, y + 8), 200, 340, fill=(200, 230, 230), width=2)
    return image


def motif_lighthouse():
    """A red and white lighthouse on its rock, its lamp alight."""
    image, draw = canvas((SQUARE, SQUARE))
    vertical_gradient(draw, (0, 0, SQUARE, SQUARE), (250, 200, 140), (200, 110, 90))
    draw.polygon([(10, 120), (30, 96), (92, 96), (112, 120)], fill=(90, 84, 80), outline=OUTLINE)
    draw.polygon([(44, 96), (76, 96), (70, 34), (50, 34)], fill=(248, 246, 240), outline=OUTLINE)
    for y0, y1 in ((50, 62), (76, 88)):
        draw.polygon([(48.7, y0), (71.3, y0), (72.6, y1), (47.4, y1)], fill=(200, 44, 40))
    draw.rectangle((48, 22, 72, 34), fill=(255, 226, 110), outline=OUTLINE, width=2)
    draw.polygon([(46, 22), (74, 22), (60, 10)], fill=(60, 60, 70), outline=OUTLINE)
    draw.polygon([(72, 24), (118, 12), (118, 34)], fill=(255, 240, 170, 150))
    return image


def on_face(square, kind):
    """The square motif laid on a face of the block: the top a lozenge, the sides slanted upright, each shaded
    as the fire lights the block from the left."""
    from PIL import Image, ImageDraw
    if kind == "top":
        size = TOP
        a, b = 90.0 / SQUARE, 52.0 / SQUARE
        # Output to input: u along the upper left edge, v along the lower left one.
        coefficients = (1 / (2 * a), -1 / (2 * b), 26 / b, 1 / (2 * a), 1 / (2 * b), -26 / b)
        outline = [(0, 52), (90, 0), (179, 52), (90, 103)]
        light = 1.12
    elif kind == "left":
        size = SIDE
        coefficients = (SQUARE / 90.0, 0, 0, -52.0 / 90 * SQUARE / 104, SQUARE / 104.0, 0)
        outline = [(0, 0), (89, 52), (89, 155), (0, 103)]
        light = 0.95
    else:
        size = SIDE
        coefficients = (SQUARE / 90.0, 0, 0, 52.0 / 90 * SQUARE / 104, SQUARE / 104.0, -52 * SQUARE / 104.0)
        outline = [(0, 52), (89, 0), (89, 103), (0, 155)]
        light = 0.7
    lit = square.point(lambda value: max(0, min(255, int(value * light))))
    lit.putalpha(square.getchannel("A"))
    face = lit.transform(size, Image.AFFINE, coefficients, resample=Image.BILINEAR, fillcolor=(0, 0, 0, 0))
    mask = Image.new("L", size, 0)
    ImageDraw.Draw(mask).polygon(outline, fill=255)
    image = Image.new("RGBA", size, (0, 0, 0, 0))
    image.paste(face, (0, 0), mask)
    ImageDraw.Draw(image).polygon(outline, outline=OUTLINE, width=3)
    return image


def snow(draw, box, count, seed):
    left, top, right, bottom = box
    for index in range(count):
        x = left + (index * 73 + seed * 31) % (right - left)
        y = top + (index * 47 + seed * 17) % (bottom - top)
        r = 1 + index % 3
        draw.ellipse((x - r, y - r, x + r, y + r), fill=(255, 255, 255, 220))


def globe_big():
    """The globe brought close: a walnut base with a brass band, the glass dome over it with its highlight
    and the snow falling round the block (the block's faces are laid over it)."""
    image, draw = canvas(BIG)
    draw.ellipse((20, 20, 380, 380), fill=(170, 200, 220, 120), outline=(220, 236, 246), width=4)
    draw.ellipse((30, 30, 370, 370), outline=(120, 150, 170, 180), width=2)
    snow(draw, (60, 50, 340, 330), 70, 3)
    draw.ellipse((110, 300, 290, 344), fill=(240, 244, 250), outline=(180, 190, 200), width=2)
    draw.arc((60, 56, 200, 200), 190, 250, fill=(255, 255, 255), width=6)
    draw.polygon([(40, 340), (360, 340), (372, 430), (28, 430)], fill=WALNUT, outline=OUTLINE)
    vertical_gradient(draw, (48, 344, 60, 426), shade(WALNUT, 1.45), shade(WALNUT, 1.1))
    draw.rectangle((34, 360, 366, 374), fill=(214, 168, 70), outline=OUTLINE, width=2)
    draw.line([(36, 362), (364, 362)], fill=(250, 220, 140), width=2)
    return image


def globe_small(opened):
    """The globe as it stands on the mantel; opened, its base's little drawer is out on a folded slip."""
    image, draw = canvas(SMALL)
    draw.ellipse((4, 0, 52, 46), fill=(170, 200, 220, 150), outline=(220, 236, 246), width=2)
    snow(draw, (12, 8, 44, 38), 12, 1)
    draw.polygon([(18, 20), (28, 14), (38, 20), (28, 26)], fill=(240, 196, 60), outline=OUTLINE)
    draw.polygon([(18, 20), (28, 26), (28, 38), (18, 32)], fill=(200, 120, 90), outline=OUTLINE)
    draw.polygon([(28, 26), (38, 20), (38, 32), (28, 38)], fill=(60, 110, 120), outline=OUTLINE)
    draw.arc((10, 4, 30, 24), 190, 250, fill=(255, 255, 255), width=2)
    draw.polygon([(6, 42), (50, 42), (54, 57), (2, 57)], fill=WALNUT, outline=OUTLINE)
    draw.line([(4, 47), (52, 47)], fill=(214, 168, 70), width=2)
    if opened:
        draw.rectangle((14, 50, 42, 57), fill=shade(WALNUT, 0.7), outline=OUTLINE, width=1)
        draw.polygon([(18, 50), (40, 50), (38, 44), (20, 44)], fill=(246, 240, 220), outline=(120, 110, 90))
    return image


def write(folder):
    pictures = {
        "cottage_globe.png": globe_small(False),
        "cottage_globe_open.png": globe_small(True),
        "cottage_globe_big.png": globe_big(),
    }
    for name, motif in (("star", motif_star()), ("ship", motif_ship()), ("lighthouse", motif_lighthouse())):
        for kind in ("top", "left", "right"):
            pictures["cottage_globe_%s_%s.png" % (name, kind)] = on_face(motif, kind)
    for name, image in pictures.items():
        image.save(os.path.join(folder, name))
