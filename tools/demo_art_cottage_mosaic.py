"""The keeper's floor mosaic in the cottage (make-demo-art.py calls `write(folder)`): the little inlay of tiles
in the floorboards under the back door, 150 x 110, whole and with its middle lifted on the niche below; the
inlay brought close, 476 x 476, a slate bed with a sunk square for the big middle tiles and slots for the
small ones of its cross; and its tiles, 72 x 72 (the small ones are the same pictures drawn smaller): the nine
pieces of grandfather's compass rose and the terracotta and cream tiles round it. cottage.xml's
"FloorMosaic" is a 5 x 5 grid whose 3 x 3 middle starts at cell (1, 1), big tiles 72, small 48, 4 apart,
76-pixel margins.
"""

import math
import os

from demo_art_lighthouse import shade, vertical_gradient

OUTLINE = (34, 22, 12)
TILE = 72
SMALL = 48
SPACE = 4
MARGIN = 76
BOARD = 476
FLOOR = (150, 110)
SLATE = (62, 66, 72)
BLUE = (36, 62, 128)
GOLD = (214, 172, 72)
TERRACOTTA = (176, 82, 50)
CREAM = (226, 204, 160)


def canvas(size):
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", size, (0, 0, 0, 0))
    return image, ImageDraw.Draw(image)


def cell_place(index):
    """The layout's place of a cell along a line, as the minigame works it out (without the band's centring)."""
    if index < 1:
        return 0
    place = (SPACE + SMALL) * 1 + MARGIN - SPACE + (TILE + SPACE) * min(3, index - 1)
    if index >= 4:
        place += MARGIN - SPACE + (SPACE + SMALL) * (index - 4)
    return place


def rose():
    """Grandfather's compass rose, 3 x 3 tiles: a gold eight-pointed star on the sea's blue in a ring, its
    north point red, the letters of the four winds."""
    from PIL import ImageFont
    size = TILE * 3
    image, draw = canvas((size, size))
    vertical_gradient(draw, (0, 0, size, size), (48, 80, 150), (22, 40, 92))
    centre = size / 2
    draw.ellipse((14, 14, size - 14, size - 14), outline=GOLD, width=4)
    draw.ellipse((26, 26, size - 26, size - 26), outline=shade(GOLD, 0.7), width=2)
    for step in range(8):
        angle = math.pi / 4 * step - math.pi / 2
        reach = 92 if step % 2 == 0 else 58
        tip = (centre + reach * math.cos(angle), centre + reach * math.sin(angle))
        side = 16 if step % 2 == 0 else 12
        left = (centre + side * math.cos(angle - math.pi / 2), centre + side * math.sin(angle - math.pi / 2))
        right = (centre + side * math.cos(angle + math.pi / 2), centre + side * math.sin(angle + math.pi / 2))
        colour = (196, 52, 40) if step == 0 else (GOLD if step % 2 == 0 else shade(GOLD, 0.8))
        # Each point in two halves, the lit and the shaded one.
        draw.polygon([left, tip, (centre, centre)], fill=shade(colour, 1.15), outline=OUTLINE)
        draw.polygon([right, tip, (centre, centre)], fill=shade(colour, 0.75), outline=OUTLINE)
    draw.ellipse((centre - 10, centre - 10, centre + 10, centre + 10), fill=(240, 228, 190), outline=OUTLINE,
                 width=2)
    try:
        face = ImageFont.truetype("DejaVuSerif-Bold.ttf", 18)
    except OSError:
        face = ImageFont.load_default()
    for letter, (x, y) in {"N": (centre, 10), "S": (centre, size - 12), "W": (12, centre),
                           "E": (size - 12, centre)}.items():
        draw.text((x, y), letter, font=face, fill=(250, 240, 210), anchor="mm", stroke_width=2,
                  stroke_fill=OUTLINE)
    return image


def tile_edges(image):
    """A tile's glaze: a light top-left edge, a dark bottom-right one and a thin outline."""
    from PIL import ImageDraw
    draw = ImageDraw.Draw(image)
    w, h = image.size
    draw.line([(1, h - 2), (1, 1), (w - 2, 1)], fill=(255, 255, 255, 110), width=2)
    draw.line([(w - 2, 2), (w - 2, h - 2), (2, h - 2)], fill=(0, 0, 0, 110), width=2)
    draw.rectangle((0, 0, w - 1, h - 1), outline=OUTLINE, width=1)
    return image


def plain_tile(colour, pattern):
    """A filler tile: terracotta with a cross of darker glaze, or cream with a small diamond."""
    image, draw = canvas((TILE, TILE))
    vertical_gradient(draw, (0, 0, TILE, TILE), shade(colour, 1.12), shade(colour, 0.86))
    if pattern == "cross":
        draw.line([(10, 10), (TILE - 10, TILE - 10)], fill=shade(colour, 0.7), width=5)
        draw.line([(TILE - 10, 10), (10, TILE - 10)], fill=shade(colour, 0.7), width=5)
    else:
        m = TILE / 2
        draw.polygon([(m, 14), (TILE - 14, m), (m, TILE - 14), (14, m)], fill=shade(colour, 0.8),
                     outline=shade(colour, 0.6))
    return tile_edges(image)


def board():
    """The inlay brought close: a slate bed, the big middle square sunk and edged in brass, each small tile's
    slot cut along the cross."""
    image, draw = canvas((BOARD, BOARD))
    draw.rounded_rectangle((0, 0, BOARD - 1, BOARD - 1), radius=14, fill=SLATE, outline=OUTLINE, width=3)
    for y in range(0, BOARD, 24):
        draw.line([(6, y), (BOARD - 6, y)], fill=shade(SLATE, 0.92), width=1)
    low = cell_place(1) - 8
    high = cell_place(4) - MARGIN + SPACE + 8
    draw.rectangle((low, low, high, high), fill=shade(SLATE, 0.6), outline=GOLD, width=3)
    offset = (TILE - SMALL) / 2
    for index in range(5):
        for other in (1, 2, 3):
            if index in (1, 2, 3):
                continue
            for x, y in ((cell_place(index), cell_place(other) + offset), (cell_place(other) + offset,
                                                                            cell_place(index))):
                draw.rectangle((x - 2, y - 2, x + SMALL + 1, y + SMALL + 1), fill=shade(SLATE, 0.7),
                               outline=shade(SLATE, 0.45))
    return image


def floor_inlay(opened):
    """The inlay in the floorboards at the floor's slant: a square of small tiles round the rose's star; opened,
    its middle tiles stand lifted aside on a dark niche with a brass lever."""
    from PIL import Image
    image, draw = canvas(FLOOR)
    w, h = FLOOR
    frame = [(22, 8), (w - 22, 8), (w - 2, h - 6), (2, h - 6)]
    draw.polygon(frame, fill=shade(SLATE, 0.9), outline=OUTLINE)

    def point(u, v):
        """A place on the inlay's square, u and v from 0 to 1, seen at the slant."""
        top = 14 + v * (h - 26)
        left = 26 - v * 20 + 6
        right = w - 26 + v * 20 - 6
        return (left + (right - left) * u, top)

    for row in range(5):
        for column in range(5):
            corners = [point(column / 5, row / 5), point((column + 1) / 5, row / 5),
                       point((column + 1) / 5, (row + 1) / 5), point(column / 5, (row + 1) / 5)]
            middle = 1 <= row <= 3 and 1 <= column <= 3
            colour = BLUE if middle else (TERRACOTTA if (row + column) % 2 == 0 else CREAM)
            draw.polygon(corners, fill=colour, outline=OUTLINE)
    if opened:
        hole = [point(0.2, 0.2), point(0.8, 0.2), point(0.8, 0.8), point(0.2, 0.8)]
        draw.polygon(hole, fill=(18, 14, 10), outline=OUTLINE)
        base = point(0.5, 0.7)
        draw.line([base, (base[0] + 14, base[1] - 26)], fill=GOLD, width=4)
        draw.ellipse((base[0] + 8, base[1] - 32, base[0] + 20, base[1] - 20), fill=shade(GOLD, 1.2),
                     outline=OUTLINE)
        # The middle tiles lifted out, leaning by the niche.
        draw.polygon([point(0.82, 0.1), point(1.0, 0.16), point(0.98, 0.6), point(0.8, 0.52)], fill=BLUE,
                     outline=OUTLINE)
    else:
        centre = point(0.5, 0.5)
        for step in range(4):
            angle = math.pi / 2 * step - math.pi / 2
            tip = (centre[0] + 26 * math.cos(angle), centre[1] + 18 * math.sin(angle))
            side = (centre[0] + 6 * math.cos(angle + math.pi / 2), centre[1] + 5 * math.sin(angle + math.pi / 2))
            other = (centre[0] + 6 * math.cos(angle - math.pi / 2), centre[1] + 5 * math.sin(angle - math.pi / 2))
            draw.polygon([side, tip, other], fill=GOLD if step else (196, 52, 40), outline=OUTLINE)
    return image


def write(folder):
    picture = rose()
    for index in range(9):
        x, y = index % 3, index // 3
        piece = picture.crop((x * TILE, y * TILE, (x + 1) * TILE, (y + 1) * TILE))
        tile_edges(piece).save(os.path.join(folder, "cottage_mosaic_rose_%d.png" % index))
    plain_tile(TERRACOTTA, "cross").save(os.path.join(folder, "cottage_mosaic_terracotta.png"))
    plain_tile(CREAM, "diamond").save(os.path.join(folder, "cottage_mosaic_cream.png"))
    board().save(os.path.join(folder, "cottage_mosaic_board.png"))
    floor_inlay(False).save(os.path.join(folder, "cottage_mosaic_floor.png"))
    floor_inlay(True).save(os.path.join(folder, "cottage_mosaic_niche.png"))
