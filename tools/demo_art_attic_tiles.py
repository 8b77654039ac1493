"""Grandfather's sewing tiles (make-demo-art.py calls `write(folder)`): the tile board played in place of the
attic heap's search. His old sewing-box lid, walnut lined with faded red velvet, holds bone tiles painted
with his sewing things: a candle, a cotton reel, a thimble and a pocket watch (each pair of them turns up a
thing of the heap), a moth and a coat button (plain pairs), and the sewing box itself under a little
padlock, the last pair. Below the lid, the card the hint lays out; in the heap's corner, the tiles' box.

atticheap.xml lays the scene 1024 x 768, the tiles 60 x 78 (the board's "Piece width" and "Piece height"),
the ring 68 x 86, the lid 440 x 300, the hint card 560 x 156, the box 76 x 64; the veil is stretched over
the scene above the strip.
"""

import math
import os

from demo_art_lighthouse import font, mix, shade, shaded_box, vertical_gradient

TILE_WIDTH, TILE_HEIGHT = 60, 78
OUTLINE = (40, 24, 14)
WALNUT = (104, 64, 36)
VELVET = (150, 44, 50)
BRASS = (206, 166, 74)


def tile_base():
    """A bone tile with a walnut back: a light face, the back's edge below and right, an outline."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (TILE_WIDTH, TILE_HEIGHT), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((3, 4, TILE_WIDTH - 1, TILE_HEIGHT - 1), radius=7, fill=WALNUT, outline=OUTLINE)
    draw.rounded_rectangle((0, 0, TILE_WIDTH - 5, TILE_HEIGHT - 6), radius=7, fill=(238, 228, 204),
                           outline=OUTLINE, width=2)
    draw.line([(6, 3), (TILE_WIDTH - 12, 3)], fill=(255, 250, 236), width=2)
    return image, draw


def tile_candle():
    """A white candle in a brass holder, its flame lit."""
    image, draw = tile_base()
    draw.ellipse((10, 58, 46, 68), fill=BRASS, outline=OUTLINE)
    draw.arc((38, 50, 52, 64), 270, 90, fill=OUTLINE, width=3)
    shaded_box(draw, (20, 26, 36, 62), (246, 240, 226), outline=OUTLINE, radius=2, bevel=2)
    draw.line([(28, 20), (28, 26)], fill=OUTLINE, width=2)
    draw.polygon([(28, 8), (33, 18), (28, 23), (23, 18)], fill=(250, 180, 40), outline=(170, 80, 20))
    draw.ellipse((26, 14, 30, 20), fill=(255, 244, 180))
    return image


def tile_reel():
    """A wooden cotton reel wound with blue thread, a loose end hanging."""
    image, draw = tile_base()
    draw.rectangle((14, 14, 42, 20), fill=(200, 150, 90), outline=OUTLINE)
    draw.rectangle((14, 58, 42, 64), fill=(200, 150, 90), outline=OUTLINE)
    shaded_box(draw, (17, 20, 39, 58), (60, 90, 170), outline=OUTLINE, radius=1, bevel=2)
    for y in range(24, 56, 5):
        draw.line([(18, y), (38, y + 2)], fill=(90, 124, 200), width=1)
    draw.line([(39, 40), (48, 52), (44, 66)], fill=(60, 90, 170), width=2)
    return image


def tile_thimble():
    """A silver thimble, dimpled, with its rim."""
    image, draw = tile_base()
    draw.polygon([(16, 62), (20, 26), (36, 26), (40, 62)], fill=(184, 188, 198), outline=OUTLINE)
    draw.chord((20, 16, 36, 36), 180, 360, fill=(184, 188, 198), outline=OUTLINE)
    draw.rectangle((14, 58, 42, 66), fill=(150, 154, 166), outline=OUTLINE)
    for row in range(4):
        for column in range(3):
            x = 22 + column * 5 + (row % 2) * 2
            y = 30 + row * 7
            draw.ellipse((x, y, x + 3, y + 3), fill=(120, 124, 136))
    draw.line([(22, 30), (19, 56)], fill=(236, 240, 248), width=2)
    return image


def tile_watch():
    """A gold pocket watch on its chain, the hands at ten to two."""
    image, draw = tile_base()
    draw.line([(28, 6), (20, 4), (12, 10)], fill=BRASS, width=2)
    draw.ellipse((24, 8, 32, 16), outline=OUTLINE, width=2)
    draw.ellipse((8, 16, 48, 56), fill=BRASS, outline=OUTLINE, width=2)
    draw.ellipse((13, 21, 43, 51), fill=(250, 244, 226), outline=OUTLINE)
    for hour in range(12):
        angle = math.radians(hour * 30)
        draw.point((28 + 12 * math.sin(angle), 36 - 12 * math.cos(angle)), fill=OUTLINE)
    draw.line([(28, 36), (21, 30)], fill=OUTLINE, width=2)
    draw.line([(28, 36), (36, 28)], fill=OUTLINE, width=1)
    draw.arc((10, 18, 30, 40), 190, 250, fill=(255, 236, 160), width=2)
    return image


def tile_moth():
    """A brown moth, wings spread, the kind that gets into the wool."""
    image, draw = tile_base()
    for side in (-1, 1):
        draw.polygon([(28, 30), (28 + side * 24, 18), (28 + side * 22, 40)], fill=(150, 116, 76), outline=OUTLINE)
        draw.polygon([(28, 38), (28 + side * 18, 44), (28 + side * 10, 58)], fill=(126, 96, 62), outline=OUTLINE)
        draw.ellipse((28 + side * 14 - 3, 26, 28 + side * 14 + 3, 32), fill=(90, 64, 40))
    draw.ellipse((25, 24, 31, 56), fill=(90, 64, 40), outline=OUTLINE)
    draw.line([(27, 24), (22, 14)], fill=OUTLINE, width=1)
    draw.line([(29, 24), (34, 14)], fill=OUTLINE, width=1)
    return image


def tile_button():
    """A big horn coat button with four holes and a twist of red thread."""
    image, draw = tile_base()
    draw.ellipse((10, 18, 46, 54), fill=(120, 82, 50), outline=OUTLINE, width=2)
    draw.ellipse((16, 24, 40, 48), outline=shade((120, 82, 50), 0.7), width=2)
    for x, y in ((22, 30), (30, 30), (22, 38), (30, 38)):
        draw.ellipse((x, y, x + 5, y + 5), fill=OUTLINE)
    draw.line([(24, 32), (33, 41)], fill=(200, 40, 40), width=2)
    draw.line([(33, 32), (24, 41)], fill=(200, 40, 40), width=2)
    draw.arc((14, 22, 30, 38), 190, 260, fill=(200, 160, 120), width=2)
    return image


def tile_sewing_box():
    """The last pair: grandfather's sewing box, its lid open on the reels."""
    image, draw = tile_base()
    draw.polygon([(10, 34), (14, 16), (44, 16), (48, 34)], fill=shade(WALNUT, 1.2), outline=OUTLINE)
    draw.rectangle((16, 20, 42, 30), fill=VELVET)
    shaded_box(draw, (8, 34, 50, 64), WALNUT, outline=OUTLINE, radius=2, bevel=2)
    for index, colour in enumerate(((220, 200, 60), (60, 130, 80), (200, 70, 60))):
        x = 14 + index * 12
        draw.rectangle((x, 28, x + 8, 38), fill=colour, outline=OUTLINE)
    draw.rectangle((26, 46, 32, 54), fill=BRASS, outline=OUTLINE)
    return image


def tile_padlock():
    """The little padlock that holds the sewing box pair until it is all that is left, over the tile."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (TILE_WIDTH, TILE_HEIGHT), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((0, 0, TILE_WIDTH - 5, TILE_HEIGHT - 6), radius=7, fill=(30, 20, 12, 100))
    draw.arc((16, 24, 40, 52), 180, 360, fill=(96, 96, 106), width=6)
    shaded_box(draw, (12, 38, 44, 64), BRASS, outline=OUTLINE, radius=3, bevel=2)
    draw.ellipse((25, 46, 31, 52), fill=OUTLINE)
    draw.rectangle((27, 50, 29, 58), fill=OUTLINE)
    return image


def ring():
    """The selection ring: a gold glow round a tile."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (68, 86), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for width, alpha in ((10, 60), (6, 140), (3, 255)):
        draw.rounded_rectangle((4, 4, 63, 81), radius=9, outline=(255, 214, 70, alpha), width=width)
    return image


def lid():
    """The sewing-box lid the tiles lie in: walnut with brass corners, lined with faded red velvet."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (440, 300), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    shaded_box(draw, (0, 0, 439, 299), WALNUT, outline=OUTLINE, radius=10, bevel=7)
    vertical_gradient(draw, (18, 18, 422, 282), VELVET, shade(VELVET, 0.62))
    for index in range(0, 404, 14):
        draw.line([(18 + index, 18), (18 + index, 281)], fill=shade(VELVET, 0.9), width=1)
    draw.rectangle((18, 18, 421, 281), outline=(70, 20, 24), width=2)
    for x, y in ((0, 0), (410, 0), (0, 270), (410, 270)):
        draw.polygon([(x + 2, y + 2), (x + 28, y + 2), (x + 2, y + 28)] if (x, y) == (0, 0) else
                     [(x + 28, y + 2), (x + 28, y + 28), (x + 2, y + 2)] if (x, y) == (410, 0) else
                     [(x + 2, y + 28), (x + 2, y + 2), (x + 28, y + 28)] if (x, y) == (0, 270) else
                     [(x + 28, y + 28), (x + 2, y + 28), (x + 28, y + 2)], fill=BRASS, outline=OUTLINE)
    return image


def glow():
    """The lid's glow as the last pair comes off: warm light over the velvet, brightest in the middle."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (440, 300), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for step in range(12):
        inset = step * 10
        draw.rounded_rectangle((inset, inset * 0.7, 439 - inset, 299 - inset * 0.7), radius=20,
                               fill=(255, 226, 140, 14 + step * 4))
    return image


def hint_card():
    """The hint's card below the lid: a strip of grandfather's notepaper pinned at its corners, its words on
    the left and, on the right, two matching reels joined by a gold line over the padlocked sewing box."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (560, 156), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.polygon([(8, 8), (558, 4), (556, 154), (4, 152)], fill=(70, 50, 30, 90))
    draw.polygon([(2, 4), (552, 0), (550, 148), (0, 146)], fill=(240, 228, 196), outline=(120, 94, 60))
    for y in range(30, 146, 22):
        draw.line([(12, y), (540, y - 1)], fill=(200, 188, 160), width=1)
    for x in (14, 528):
        draw.ellipse((x, 4, x + 12, 16), fill=(190, 40, 40), outline=OUTLINE)
    draw.line([(420, 10), (420, 140)], fill=(214, 170, 150), width=2)
    small = tile_reel().resize((36, 47))
    image.alpha_composite(small, (436, 18))
    image.alpha_composite(small, (500, 18))
    draw.line([(472, 40), (500, 40)], fill=(220, 170, 40), width=3)
    locked = tile_sewing_box()
    locked.alpha_composite(tile_padlock())
    image.alpha_composite(locked.resize((36, 47)), (468, 88))
    return image


def tiles_box():
    """The tiles' box in the heap's corner: a small walnut box, its lid pushed back on a row of tiles."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (76, 64), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((4, 52, 72, 64), fill=(20, 12, 6, 110))
    shaded_box(draw, (5, 27, 71, 57), WALNUT, outline=OUTLINE, radius=3, bevel=3)
    for index, picture in enumerate((tile_candle, tile_thimble, tile_watch)):
        image.alpha_composite(picture().resize((18, 24)), (11 + index * 19, 10))
    shaded_box(draw, (2, 23, 74, 32), shade(WALNUT, 1.2), outline=OUTLINE, radius=2, bevel=2)
    draw.rectangle((32, 36, 44, 46), fill=BRASS, outline=OUTLINE)
    return image


def scene_shade():
    """The dusk the lid drops into: a half-dark veil over the heap, so that the tiles stand out."""
    from PIL import Image
    return Image.new("RGBA", (16, 16), (12, 8, 4, 128))


def dust_check(image):
    """Nothing but a guard that each picture has some opaque pixels (a blank picture is a drawing fault)."""
    alpha = image.getchannel("A") if image.mode == "RGBA" else None
    if alpha is not None and alpha.getbbox() is None:
        raise ValueError("a blank picture")
    return image


PICTURES = {
    "atticheap_tile_candle.png": tile_candle,
    "atticheap_tile_reel.png": tile_reel,
    "atticheap_tile_thimble.png": tile_thimble,
    "atticheap_tile_watch.png": tile_watch,
    "atticheap_tile_moth.png": tile_moth,
    "atticheap_tile_button.png": tile_button,
    "atticheap_tile_box.png": tile_sewing_box,
    "atticheap_tile_lock.png": tile_padlock,
    "atticheap_tile_ring.png": ring,
    "atticheap_tiles_lid.png": lid,
    "atticheap_tiles_glow.png": glow,
    "atticheap_tiles_hint.png": hint_card,
    "atticheap_tiles_box.png": tiles_box,
    "atticheap_tiles_shade.png": scene_shade,
}


def write(folder):
    for name, draw in PICTURES.items():
        dust_check(draw()).save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)


if __name__ == "__main__":
    import sys
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    write(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content", "demo",
                                                                "Game"))
