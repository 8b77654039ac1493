"""The keeper's tea chest (make-demo-art.py calls `write(folder)`): the chest on the cottage's floor; the inside of the chest as its hidden-object scene (compartments of tea, a foil lining, the caddy
spoon and the tea strainer among the clutter); the mahjong board that is played in place of the search: a
green baize tray, the bone tiles with their pictures (a cup, a tea leaf, four keys that match each other, a
magnifying glass that finds an item, the teapot pair under its padlock), the gold selection ring, the
shuffle button (tiles swirling round) and the launch button on the list bar (a stack of tiles).

teachest.xml lays the scene 1024 x 768, the tiles 64 x 84 (the board's "Piece width" and "Piece height"),
the ring 72 x 92, the buttons 72 x 72; cottage.xml lays the chest 104 x 72 at (70, 546).
"""

import math
import os

from demo_art_lighthouse import font, mix, shade, shaded_box, text, vertical_gradient

TILE_WIDTH, TILE_HEIGHT = 64, 84
OUTLINE = (40, 26, 14)
TEAK = (150, 92, 48)
BRASS = (200, 160, 70)


def chest(open_lid=False):
    """The tea chest: a teak box with brass corners and a brass hasp, stencilled TEA on its front (open, its
    lid stands up behind it and the foil lining shows)."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (130, 90), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((4, 74, 126, 90), fill=(30, 20, 10, 120))
    if open_lid:
        draw.polygon([(10, 4), (120, 4), (124, 40), (6, 40)], fill=shade(TEAK, 0.7), outline=OUTLINE)
        draw.polygon([(16, 10), (114, 10), (116, 36), (14, 36)], fill=(190, 196, 204), outline=(90, 96, 104))
        draw.line([(20, 14), (60, 32)], fill=(240, 244, 250), width=2)
    shaded_box(draw, (6, 36, 124, 82), TEAK, outline=OUTLINE, radius=2)
    if open_lid:
        draw.rectangle((12, 38, 118, 46), fill=(70, 110, 60), outline=OUTLINE)
        for x in range(18, 116, 14):
            draw.ellipse((x, 39, x + 8, 45), fill=(110, 150, 70))
    else:
        shaded_box(draw, (4, 26, 126, 40), shade(TEAK, 1.1), outline=OUTLINE, radius=2)
    for x in (6, 112):
        draw.rectangle((x, 36, x + 12, 48), fill=BRASS, outline=OUTLINE)
        draw.rectangle((x, 70, x + 12, 82), fill=BRASS, outline=OUTLINE)
    draw.rectangle((58, 34 if not open_lid else 44, 72, 54), fill=BRASS, outline=OUTLINE)
    text(draw, (65, 66), "TEA", font(15, bold=True, serif=True), (236, 220, 180), shadow=(60, 36, 16))
    return image


def scene_background():
    """Inside the open chest, from above: teak walls, a foil lining, compartments of loose tea (black,
    green, amber), a folded cloth, paper packets and a few tins; the list bar's place stays plain below."""
    from PIL import Image, ImageDraw
    image = Image.new("RGB", (1024, 768))
    draw = ImageDraw.Draw(image)
    vertical_gradient(draw, (0, 0, 1024, 768), (96, 58, 30), (60, 36, 18))
    # The chest's walls seen from above, their tops lit.
    shaded_box(draw, (40, 60, 984, 600), TEAK, outline=OUTLINE, radius=6, bevel=8)
    draw.rectangle((70, 90, 954, 570), fill=(176, 182, 190), outline=(90, 96, 104), width=3)
    for index in range(0, 900, 36):
        draw.line([(70 + index, 90), (70 + index + 120, 570)], fill=(196, 202, 210), width=1)
    # Three compartments of loose tea behind a teak divider.
    colours = ((48, 34, 26), (96, 122, 54), (170, 112, 44))
    for index, colour in enumerate(colours):
        left = 90 + index * 286
        shaded_box(draw, (left, 110, left + 266, 300), shade(TEAK, 0.9), outline=OUTLINE, radius=4)
        draw.rectangle((left + 10, 120, left + 256, 290), fill=colour)
        for speck in range(70):
            x = left + 14 + (speck * 53) % 236
            y = 124 + (speck * 37) % 160
            draw.ellipse((x, y, x + 5, y + 3), fill=shade(colour, 1.35 if speck % 3 else 0.7))
    # A folded cloth and paper packets in the front half.
    draw.polygon([(110, 340), (360, 330), (380, 540), (120, 550)], fill=(206, 196, 170), outline=(120, 110, 90))
    for y in (380, 430, 480):
        draw.line([(118, y), (370, y - 6)], fill=(184, 60, 52), width=3)
    for index, x in enumerate((430, 560, 690)):
        tone = ((226, 210, 170), (200, 180, 150), (230, 200, 160))[index]
        draw.polygon([(x, 350), (x + 110, 346), (x + 116, 450), (x + 4, 456)], fill=tone, outline=(110, 90, 60))
        draw.line([(x + 10, 380), (x + 100, 376)], fill=(120, 90, 60), width=2)
    for x, colour in ((820, (160, 40, 40)), (880, (40, 80, 140))):
        draw.ellipse((x, 470, x + 70, 530), fill=shade(colour, 0.7), outline=OUTLINE)
        draw.ellipse((x + 4, 466, x + 66, 520), fill=colour, outline=OUTLINE)
        draw.arc((x + 12, 472, x + 40, 500), 180, 270, fill=shade(colour, 1.6), width=2)
    text(draw, (512, 36), "The Tea Chest", font(34, bold=True), (250, 240, 220), shadow=(40, 24, 10))
    return image


def caddy_spoon():
    """The caddy spoon: a short silver spoon with a shell-shaped bowl."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (90, 50), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((40, 20, 88, 30), radius=4, fill=(170, 174, 182), outline=(60, 62, 70), width=2)
    draw.ellipse((2, 6, 48, 44), fill=(196, 200, 208), outline=(60, 62, 70), width=2)
    for angle in range(-60, 61, 30):
        rad = math.radians(angle)
        draw.line([(40, 25), (40 - 30 * math.cos(rad), 25 + 16 * math.sin(rad))], fill=(140, 144, 154), width=1)
    draw.arc((8, 10, 34, 30), 180, 270, fill=(250, 250, 255), width=3)
    return image


def strainer():
    """The tea strainer: a round mesh bowl with a handle and a little hook."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (100, 60), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((52, 24, 98, 34), radius=4, fill=(120, 84, 44), outline=OUTLINE, width=2)
    draw.ellipse((4, 6, 58, 56), fill=(150, 154, 160), outline=(50, 52, 58), width=3)
    for offset in range(10, 56, 7):
        draw.line([(4 + offset, 10), (4 + offset, 52)], fill=(110, 114, 120), width=1)
        draw.line([(8, offset), (54, offset)], fill=(110, 114, 120), width=1)
    draw.ellipse((4, 6, 58, 56), outline=(50, 52, 58), width=3)
    draw.arc((12, 12, 36, 34), 180, 270, fill=(236, 238, 244), width=2)
    return image


def tile_base():
    """A bone tile with a bamboo back: a light face, a darker edge below and right, an outline."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (TILE_WIDTH, TILE_HEIGHT), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((3, 4, TILE_WIDTH - 1, TILE_HEIGHT - 1), radius=8, fill=(60, 120, 70), outline=OUTLINE)
    draw.rounded_rectangle((0, 0, TILE_WIDTH - 5, TILE_HEIGHT - 6), radius=8, fill=(240, 232, 210), outline=OUTLINE,
                           width=2)
    draw.line([(6, 3), (TILE_WIDTH - 12, 3)], fill=(255, 252, 240), width=2)
    return image, draw


def tile_cup():
    image, draw = tile_base()
    draw.ellipse((12, 56, 50, 66), fill=(200, 200, 196), outline=OUTLINE)
    draw.chord((12, 18, 48, 62), 0, 180, fill=(60, 100, 170), outline=OUTLINE, width=2)
    draw.rectangle((12, 38, 48, 40), fill=(60, 100, 170))
    draw.ellipse((12, 32, 48, 44), fill=(150, 90, 40), outline=OUTLINE, width=2)
    draw.arc((42, 40, 56, 56), 270, 90, fill=OUTLINE, width=3)
    draw.arc((18, 46, 30, 58), 110, 200, fill=(150, 190, 240), width=2)
    return image


def tile_leaf():
    image, draw = tile_base()
    draw.polygon([(30, 12), (48, 34), (44, 58), (30, 68), (16, 58), (12, 34)], fill=(70, 140, 60), outline=OUTLINE)
    draw.line([(30, 16), (30, 70)], fill=(40, 90, 36), width=2)
    for y in (28, 40, 52):
        draw.line([(30, y), (42, y - 8)], fill=(40, 90, 36), width=1)
        draw.line([(30, y), (18, y - 8)], fill=(40, 90, 36), width=1)
    draw.line([(18, 30), (24, 20)], fill=(150, 210, 120), width=2)
    return image


KEY_COLOURS = ((200, 160, 70), (180, 180, 190), (190, 110, 60), (90, 90, 100))


def tile_key(index):
    """One of the four keys: brass, silver, copper and iron, each with its own bow; any two match."""
    image, draw = tile_base()
    colour = KEY_COLOURS[index]
    bow = (14, 10, 46, 36)
    if index == 0:
        draw.ellipse(bow, fill=colour, outline=OUTLINE, width=2)
    elif index == 1:
        draw.rectangle(bow, fill=colour, outline=OUTLINE, width=2)
    elif index == 2:
        draw.polygon([(30, 8), (48, 24), (30, 40), (12, 24)], fill=colour, outline=OUTLINE)
    else:
        draw.polygon([(30, 8), (47, 18), (42, 38), (18, 38), (13, 18)], fill=colour, outline=OUTLINE)
    draw.ellipse((24, 18, 36, 30), fill=(240, 232, 210), outline=OUTLINE)
    draw.rectangle((26, 36, 34, 70), fill=colour, outline=OUTLINE)
    draw.rectangle((34, 56, 44, 62), fill=colour, outline=OUTLINE)
    draw.rectangle((34, 64, 42, 70), fill=colour, outline=OUTLINE)
    draw.line([(28, 38), (28, 66)], fill=shade(colour, 1.3), width=1)
    return image


def tile_glass():
    """The hidden-object tile: a magnifying glass over a question of tea."""
    image, draw = tile_base()
    draw.line([(38, 48), (52, 68)], fill=(100, 60, 30), width=7)
    draw.ellipse((10, 12, 44, 46), fill=(200, 224, 240), outline=(150, 120, 40), width=4)
    draw.arc((16, 18, 32, 34), 180, 270, fill=(255, 255, 255), width=3)
    draw.ellipse((10, 12, 44, 46), outline=OUTLINE, width=1)
    return image


def tile_teapot():
    """The last pair: the keeper's brown teapot."""
    image, draw = tile_base()
    draw.ellipse((12, 28, 52, 64), fill=(130, 70, 36), outline=OUTLINE, width=2)
    draw.polygon([(50, 40), (58, 26), (60, 30), (54, 48)], fill=(130, 70, 36), outline=OUTLINE)
    draw.arc((2, 34, 20, 54), 90, 270, fill=OUTLINE, width=4)
    draw.ellipse((22, 22, 42, 32), fill=shade((130, 70, 36), 1.2), outline=OUTLINE)
    draw.ellipse((28, 16, 36, 24), fill=(130, 70, 36), outline=OUTLINE)
    draw.arc((18, 34, 34, 52), 180, 260, fill=(220, 160, 110), width=2)
    return image


def tile_padlock():
    """The padlock that holds the teapot pair until it is all that is left, drawn over the tile."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (TILE_WIDTH, TILE_HEIGHT), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle((0, 0, TILE_WIDTH - 5, TILE_HEIGHT - 6), fill=(40, 30, 20, 90))
    draw.arc((18, 26, 42, 54), 180, 360, fill=(90, 90, 100), width=6)
    shaded_box(draw, (14, 40, 46, 66), (200, 160, 70), outline=OUTLINE, radius=3, bevel=2)
    draw.ellipse((27, 48, 33, 54), fill=OUTLINE)
    draw.rectangle((29, 52, 31, 60), fill=OUTLINE)
    return image


def ring():
    """The selection ring: a gold glow round a tile."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (72, 92), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for width, alpha in ((10, 60), (6, 140), (3, 255)):
        draw.rounded_rectangle((4, 4, 67, 87), radius=10, outline=(255, 210, 60, alpha), width=width)
    return image


def board_tray():
    """The baize tray the tiles are laid out on, framed in teak, over the chest's inside."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (420, 260), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    shaded_box(draw, (0, 0, 419, 259), TEAK, outline=OUTLINE, radius=8, bevel=6)
    vertical_gradient(draw, (16, 16, 404, 244), (46, 110, 62), (28, 76, 42))
    draw.rectangle((16, 16, 403, 243), outline=(20, 50, 26), width=2)
    return image


def shuffle_button():
    """The shuffle button: three tiles turning round on a teak disc, with curved arrows."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (72, 72), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((2, 2, 69, 69), fill=shade(TEAK, 0.8), outline=OUTLINE, width=2)
    draw.ellipse((6, 6, 65, 65), fill=TEAK)
    for index in range(3):
        angle = math.radians(index * 120 - 90)
        x = 36 + 17 * math.cos(angle)
        y = 36 + 17 * math.sin(angle)
        draw.rounded_rectangle((x - 8, y - 10, x + 8, y + 10), radius=3, fill=(240, 232, 210), outline=OUTLINE)
    draw.arc((12, 12, 60, 60), 20, 80, fill=(255, 230, 150), width=3)
    draw.arc((12, 12, 60, 60), 200, 260, fill=(255, 230, 150), width=3)
    draw.polygon([(50, 56), (58, 50), (56, 60)], fill=(255, 230, 150))
    draw.polygon([(22, 16), (14, 22), (16, 12)], fill=(255, 230, 150))
    return image


def shuffle_spent():
    """The shuffle button while it recharges: the same disc, dimmed."""
    image = shuffle_button()
    pixels = image.load()
    for y in range(image.height):
        for x in range(image.width):
            r, g, b, a = pixels[x, y]
            grey = (r + g + b) // 3
            pixels[x, y] = mix((r, g, b), (grey, grey, grey), 0.7) + (a,)
    return image


def launch_button():
    """The launch button on the list bar: a small stack of tiles, the top one with the cup."""
    from PIL import Image
    image = Image.new("RGBA", (72, 72), (0, 0, 0, 0))
    small = tile_cup().resize((32, 42))
    back = tile_leaf().resize((32, 42))
    image.alpha_composite(back, (28, 12))
    image.alpha_composite(small, (10, 22))
    return image


PICTURES = {
    "teachest_chest.png": chest,
    "teachest_background.png": scene_background,
    "teachest_spoon.png": caddy_spoon,
    "teachest_strainer.png": strainer,
    "teachest_tile_cup.png": tile_cup,
    "teachest_tile_leaf.png": tile_leaf,
    "teachest_tile_glass.png": tile_glass,
    "teachest_tile_teapot.png": tile_teapot,
    "teachest_tile_lock.png": tile_padlock,
    "teachest_ring.png": ring,
    "teachest_tray.png": board_tray,
    "teachest_shuffle.png": shuffle_button,
    "teachest_shuffle_spent.png": shuffle_spent,
    "teachest_launch.png": launch_button,
}
for _index in range(4):
    PICTURES["teachest_tile_key_%d.png" % (_index + 1)] = (lambda index: lambda: tile_key(index))(_index)


def write(folder):
    for name, draw in PICTURES.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)
