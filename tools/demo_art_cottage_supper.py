"""The keeper's supper table in the cottage (make-demo-art.py calls `write(folder)`): a low oak table on the
floor right of the hearth, seen from above at a slant, with a linen runner and the keeper's place marked on it
in faint chalk, his white plate with its blue band, his soup bowl, and the same plate and bowl as the cursor
carries them. cottage.xml's "Supper" lays the table 190 x 108 at (688, 596), the plates 60 x 30, the bowls
40 x 30 (the picture names end in "_1.png": the keeper's place is the table's first set).
"""

import os

from demo_art_lighthouse import shade, vertical_gradient

TABLE_WIDTH, TABLE_HEIGHT = 190, 108
PLATE_WIDTH, PLATE_HEIGHT = 60, 30
BOWL_WIDTH, BOWL_HEIGHT = 40, 30
OAK = (132, 86, 46)
OUTLINE = (44, 26, 12)


def table():
    """The table: its top an oak slab in perspective over two stout legs, a runner down the middle and the
    chalk ring of the keeper's place, where his plate goes."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (TABLE_WIDTH, TABLE_HEIGHT), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    # Legs first, in shadow below the top.
    for x in (16, TABLE_WIDTH - 30):
        draw.rectangle((x, 62, x + 14, TABLE_HEIGHT - 2), fill=shade(OAK, 0.55), outline=OUTLINE, width=2)
        draw.line([(x + 3, 66), (x + 3, TABLE_HEIGHT - 6)], fill=shade(OAK, 0.8), width=2)
    # The top: a slanted slab whose front edge shows its thickness.
    top = [(10, 14), (TABLE_WIDTH - 10, 14), (TABLE_WIDTH - 2, 60), (2, 60)]
    draw.polygon(top, fill=OAK, outline=OUTLINE)
    draw.polygon([(2, 60), (TABLE_WIDTH - 2, 60), (TABLE_WIDTH - 2, 70), (2, 70)], fill=shade(OAK, 0.7),
                 outline=OUTLINE)
    # The grain, lighter boards along the slab.
    for y in (24, 34, 46):
        inset = 10 - (y - 14) * 8 / 46
        draw.line([(inset + 4, y), (TABLE_WIDTH - inset - 4, y)], fill=shade(OAK, 1.18), width=1)
    # The runner: linen down the middle, under the keeper's place.
    runner = [(64, 14), (126, 14), (134, 60), (56, 60)]
    draw.polygon(runner, fill=(226, 218, 196), outline=(150, 140, 120))
    for x in (70, 120):
        draw.line([(x, 16), (x + (x - 95) * 0.2, 58)], fill=(196, 70, 60), width=2)
    # The keeper's place: a faint chalk ring where the plate stands.
    draw.ellipse((66, 36, 126, 66), outline=(250, 250, 240), width=1)
    # The light from the fire along the top's back edge.
    draw.line([(12, 15), (TABLE_WIDTH - 12, 15)], fill=shade(OAK, 1.4), width=2)
    return image


def plate():
    """The keeper's white plate seen at the table's slant: a rim with a blue band, a shaded well."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (PLATE_WIDTH, PLATE_HEIGHT), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((1, 3, PLATE_WIDTH - 2, PLATE_HEIGHT - 1), fill=(90, 80, 70, 110))
    draw.ellipse((1, 1, PLATE_WIDTH - 2, PLATE_HEIGHT - 4), fill=(244, 244, 238), outline=(90, 90, 100), width=2)
    draw.ellipse((6, 4, PLATE_WIDTH - 7, PLATE_HEIGHT - 7), outline=(52, 92, 168), width=2)
    draw.ellipse((13, 7, PLATE_WIDTH - 14, PLATE_HEIGHT - 10), fill=(222, 222, 214), outline=(180, 180, 176))
    draw.arc((4, 2, PLATE_WIDTH - 5, PLATE_HEIGHT - 5), 200, 300, fill=(255, 255, 255), width=2)
    return image


def bowl():
    """The soup bowl: a white bowl with the blue band, its soup catching the light."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (BOWL_WIDTH, BOWL_HEIGHT), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    # The body below the rim, darker towards its foot.
    body = Image.new("RGBA", (BOWL_WIDTH, BOWL_HEIGHT), (0, 0, 0, 0))
    paint = ImageDraw.Draw(body)
    vertical_gradient(paint, (0, 8, BOWL_WIDTH, BOWL_HEIGHT), (240, 240, 234), (150, 150, 150))
    mask = Image.new("L", (BOWL_WIDTH, BOWL_HEIGHT), 0)
    ImageDraw.Draw(mask).chord((2, -6, BOWL_WIDTH - 3, BOWL_HEIGHT - 2), 0, 180, fill=255)
    image.paste(body, (0, 0), mask)
    draw.chord((2, -6, BOWL_WIDTH - 3, BOWL_HEIGHT - 2), 0, 180, outline=(80, 80, 90), width=2)
    draw.line([(6, 16), (BOWL_WIDTH - 7, 16)], fill=(52, 92, 168), width=2)
    # The rim and the soup in it.
    draw.ellipse((2, 3, BOWL_WIDTH - 3, 15), fill=(246, 246, 240), outline=(80, 80, 90), width=2)
    draw.ellipse((6, 5, BOWL_WIDTH - 7, 13), fill=(190, 120, 50))
    draw.arc((9, 6, BOWL_WIDTH - 12, 11), 190, 300, fill=(236, 186, 110), width=1)
    return image


def write(folder):
    table().save(os.path.join(folder, "cottage_supper_table.png"))
    plate().save(os.path.join(folder, "cottage_plate_1.png"))
    bowl().save(os.path.join(folder, "cottage_bowl_1.png"))
