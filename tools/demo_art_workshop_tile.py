"""The workshop's cracked tile picture (tools/make-demo-art.py calls write_art): two small blue-and-white glazed tiles
in an oak frame on the wall, whose picture (a sailing ship off a lighthouse, under the sun) runs across both;
the frame with the two tiles put back the wrong way round, the picture as the relief cuts it, the gold mark of
a chosen tile, and the frame once the mended tile has turned over on its back, where grandfather chalked the
oil valve's setting."""
import os

from PIL import Image, ImageDraw, ImageFont

from demo_art_workshop_locks import OAK, OUTLINE, shade

# Drawn at 80 pixels a tile and brought down to the 56 the wall has room for.
TILE = 80
PICTURE_WIDTH, PICTURE_HEIGHT = 2 * TILE, TILE
SMALL = 56
FRAME = 4
GLAZE = (236, 240, 246)
COBALT = (36, 70, 150)


def font(size):
    for name in ("DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"):
        try:
            return ImageFont.truetype(name, size)
        except OSError:
            continue
    return ImageFont.load_default()


def picture():
    """The picture on the two tiles (drawn 160 x 80): glaze shaded from the top, a cobalt sea with waves, the sun, a
    ship whose hull and sails run over the join, and the lighthouse on its rock at the right."""
    image = Image.new("RGBA", (PICTURE_WIDTH, PICTURE_HEIGHT), (0, 0, 0, 255))
    draw = ImageDraw.Draw(image)
    for y in range(PICTURE_HEIGHT):
        draw.line([(0, y), (PICTURE_WIDTH, y)], fill=shade(GLAZE, 1.02 - 0.1 * y / PICTURE_HEIGHT))
    c = COBALT + (255,)
    light = shade(COBALT, 1.7)
    # The sun and its rays at the upper left.
    draw.ellipse((14, 8, 34, 28), outline=c, width=2)
    for dx, dy in ((0, -12), (12, 0), (-12, 0), (9, 9), (-9, 9), (9, -9), (-9, -9)):
        draw.line([(24 + dx * 0.8, 18 + dy * 0.8), (24 + dx * 1.2, 18 + dy * 1.2)], fill=c, width=1)
    # The sea: a line of waves and two below it.
    for row, y in enumerate((56, 64, 72)):
        for x in range(-6 + row * 4, PICTURE_WIDTH, 12):
            draw.arc((x, y - 4, x + 12, y + 4), 200, 340, fill=c if row == 0 else light, width=2)
    # The ship across the join: hull from 52 to 108, masts at 68 and 92.
    draw.polygon([(50, 50), (110, 50), (102, 58), (58, 58)], fill=c, outline=OUTLINE)
    for mast, top in ((68, 14), (92, 20)):
        draw.line([(mast, top), (mast, 50)], fill=c, width=2)
        draw.polygon([(mast + 2, top + 4), (mast + 16, top + 20), (mast + 2, 46)], fill=light, outline=c)
        draw.polygon([(mast - 2, top + 8), (mast - 13, top + 22), (mast - 2, 44)], fill=light, outline=c)
    draw.polygon([(92, 20), (100, 17), (92, 14)], fill=(190, 40, 34, 255))
    # The lighthouse on its rock, right.
    draw.polygon([(128, 60), (134, 48), (148, 46), (156, 60)], fill=light, outline=c)
    draw.polygon([(136, 48), (139, 18), (145, 18), (148, 48)], fill=GLAZE + (255,), outline=c)
    for y in (26, 36):
        draw.line([(138, y), (146, y)], fill=c, width=3)
    draw.rectangle((137, 12, 147, 18), fill=c)
    draw.polygon([(135, 12), (142, 6), (149, 12)], fill=c)
    draw.line([(149, 14), (158, 10)], fill=light, width=1)
    # A fine glaze line round each tile.
    for x in (0, TILE):
        draw.rectangle((x, 0, x + TILE - 1, TILE - 1), outline=shade(GLAZE, 0.8))
    return image


def small(image):
    return image.resize((2 * SMALL, SMALL), Image.LANCZOS)


def frame_around(inner):
    """An oak frame (120 x 64) round the two tiles (112 x 56), lit from the top left."""
    inner = small(inner)
    image = Image.new("RGBA", (2 * SMALL + 2 * FRAME, SMALL + 2 * FRAME), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    w, h = image.size
    draw.rectangle((0, 0, w - 1, h - 1), fill=shade(OAK, 1.0), outline=OUTLINE)
    draw.line([(1, 1), (w - 2, 1)], fill=shade(OAK, 1.5))
    draw.line([(1, 1), (1, h - 2)], fill=shade(OAK, 1.4))
    draw.line([(1, h - 2), (w - 2, h - 2)], fill=shade(OAK, 0.6))
    image.paste(inner, (FRAME, FRAME))
    draw = ImageDraw.Draw(image)
    draw.rectangle((FRAME - 1, FRAME - 1, w - FRAME, h - FRAME), outline=OUTLINE)
    return image


def cracked():
    """The frame as the player finds it: the two tiles the wrong way round, a crack across the right one."""
    whole = picture()
    swapped = Image.new("RGBA", whole.size)
    swapped.paste(whole.crop((TILE, 0, 2 * TILE, TILE)), (0, 0))
    swapped.paste(whole.crop((0, 0, TILE, TILE)), (TILE, 0))
    draw = ImageDraw.Draw(swapped)
    draw.line([(TILE + 10, 4), (TILE + 30, 30), (TILE + 24, 48), (TILE + 44, 76)], fill=OUTLINE, width=1)
    return frame_around(swapped)


def back():
    """The frame once the tiles are whole: the mended tile turned on its back, bare fired clay, where chalk says
    "VALVE 5" beside a little drawing of the gauge's pointer at the fifth mark."""
    clay = Image.new("RGBA", (PICTURE_WIDTH, PICTURE_HEIGHT), (0, 0, 0, 255))
    draw = ImageDraw.Draw(clay)
    for y in range(PICTURE_HEIGHT):
        draw.line([(0, y), (PICTURE_WIDTH, y)], fill=shade((176, 96, 60), 1.1 - 0.25 * y / PICTURE_HEIGHT))
    for i in range(40):
        x, y = (i * 37) % PICTURE_WIDTH, (i * 23) % PICTURE_HEIGHT
        draw.point((x, y), fill=shade((176, 96, 60), 0.7))
    draw.line([(TILE, 0), (TILE, PICTURE_HEIGHT)], fill=shade((176, 96, 60), 0.6), width=2)
    chalk = (244, 240, 226, 255)
    draw.text((10, 28), "VALVE", font=font(18), fill=chalk)
    draw.text((88, 14), "5", font=font(40), fill=chalk)
    # The gauge's scale and a pointer on its fifth mark.
    for i in range(11):
        x = 120 + i * 3
        draw.line([(x, 60), (x, 64 if i % 5 else 68)], fill=chalk)
    draw.polygon([(135, 50), (131, 58), (139, 58)], outline=chalk)
    return frame_around(clay)


def selected():
    """The mark of a chosen tile (56 x 56): a gold border with a soft glow inside."""
    image = Image.new("RGBA", (SMALL, SMALL), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for i in range(5):
        draw.rectangle((i, i, SMALL - 1 - i, SMALL - 1 - i), outline=(255, 214, 90, 230 - 40 * i))
    draw.rectangle((0, 0, SMALL - 1, SMALL - 1), outline=OUTLINE)
    return image


PICTURES = {
    "workshop_tile_cracked.png": cracked,
    "workshop_tile_picture.png": lambda: small(picture()),
    "workshop_tile_back.png": back,
    "workshop_tile_select.png": selected,
}


def write_art(folder):
    for name, draw in PICTURES.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)
