"""The courtyard's garden tile path: six glazed tiles set in the cobbles by the well, a picture of the garden's
path that the frost has jumbled, the close-up board they are swapped on, and the iron grille at the head of
the boathouse steps with its key, which lies under the path's last tile. Called by make-demo-art.py by one
line."""

import os

from PIL import Image, ImageDraw

from demo_art_courtyard import rgba, scaled, shaded_ball, shaded_box

OUTLINE = (36, 32, 28)
GROUT = (122, 112, 96)
TILE = 120
COLUMNS, ROWS = 3, 2
# Which tile of the whole picture lies in each cell of the jumbled strip in the room (row-major).
JUMBLE = (4, 0, 5, 2, 3, 1)


def garden_picture():
    """The whole picture, 360 x 240: a sandy path winding over the grass from the bottom left to a round
    stepping stone at the top right, with a key carved on it, flowers along the way."""
    image, draw = rgba(TILE * COLUMNS, TILE * ROWS)
    for y in range(TILE * ROWS):
        t = y / (TILE * ROWS)
        draw.line([(0, y), (TILE * COLUMNS, y)], fill=(int(70 + 40 * t), int(130 + 30 * t), int(60 + 10 * t)))
    # Tufts of darker grass, drawn the same every time.
    for k in range(60):
        x = (k * 97) % 350 + 5
        y = (k * 53) % 230 + 5
        draw.line([(x, y + 6), (x + 3, y)], fill=(40, 96, 40), width=2)
        draw.line([(x + 4, y + 6), (x + 6, y + 1)], fill=(56, 110, 48), width=2)
    # The path: a band of sand between two dark edges, stepping up to the right.
    centre = [(0, 215), (60, 200), (110, 160), (170, 150), (220, 120), (260, 80), (300, 60)]
    for width, colour in ((38, (90, 70, 40)), (32, (214, 186, 130)), (16, (234, 210, 160))):
        draw.line(centre, fill=colour, width=width, joint="curve")
    for x, y in centre[1:-1]:
        draw.ellipse((x - 4, y - 3, x + 4, y + 3), fill=(170, 140, 96))
    # The stepping stone at the path's end, the key carved in it.
    shaded_ball(draw, (262, 22, 346, 98), (160, 156, 146), OUTLINE)
    draw.ellipse((282, 50, 298, 66), outline=(60, 56, 50), width=3)
    draw.line([(298, 58), (328, 58)], fill=(60, 56, 50), width=3)
    draw.line([(320, 58), (320, 68)], fill=(60, 56, 50), width=3)
    draw.line([(327, 58), (327, 65)], fill=(60, 56, 50), width=3)
    # Flowers along the path: a red, a yellow and a blue bed, each a few shaded blooms.
    for (fx, fy), colour in (((40, 150), (200, 50, 50)), ((150, 210), (230, 200, 40)), ((200, 60), (80, 110, 220)),
                             ((320, 180), (200, 50, 50)), ((90, 60), (230, 200, 40)), ((250, 200), (80, 110, 220))):
        for dx, dy in ((0, 0), (14, 6), (-10, 10), (6, -12)):
            x, y = fx + dx, fy + dy
            draw.line([(x, y + 6), (x, y + 16)], fill=(30, 90, 30), width=2)
            shaded_ball(draw, (x - 6, y - 6, x + 6, y + 6), colour, OUTLINE)
    return image


def glaze(tile):
    """One tile of the picture with its grout edge and a glint of glaze at its top left."""
    image = tile.copy()
    draw = ImageDraw.Draw(image)
    draw.rectangle((0, 0, TILE - 1, TILE - 1), outline=GROUT, width=4)
    draw.rectangle((4, 4, TILE - 5, TILE - 5), outline=scaled(GROUT, 1.4), width=1)
    draw.line([(10, 12), (34, 8)], fill=(255, 255, 255, 110), width=3)
    return image


def tiles():
    picture = garden_picture()
    return [glaze(picture.crop((c * TILE, r * TILE, (c + 1) * TILE, (r + 1) * TILE)))
            for r in range(ROWS) for c in range(COLUMNS)]


def board():
    """The close-up's bed: a stone frame round the six cells, 400 x 280."""
    image, draw = rgba(400, 280)
    shaded_box(draw, (0, 0, 399, 279), (142, 132, 116), OUTLINE, radius=10, bevel=5)
    draw.rectangle((16, 16, 383, 263), fill=(70, 62, 52), outline=OUTLINE, width=2)
    return image


def strip(order, lifted):
    """The six tiles as the room shows them, laid flat in the cobbles in the given order, 180 x 84; the last
    tile of a solved path lifted on the dark hollow under it."""
    image, draw = rgba(180, 84)
    shaded_box(draw, (0, 0, 179, 83), (120, 110, 96), OUTLINE, radius=4)
    pieces = tiles()
    for cell, index in enumerate(order):
        c, r = cell % COLUMNS, cell // COLUMNS
        if lifted and cell == COLUMNS - 1:
            draw.rectangle((6 + c * 56, 6 + r * 36, 6 + c * 56 + 55, 6 + r * 36 + 35), fill=(26, 22, 18))
            continue
        image.alpha_composite(pieces[index].resize((56, 36), Image.LANCZOS), (6 + c * 56, 6 + r * 36))
    if lifted:
        # The last tile tipped up against the strip's edge.
        lid = pieces[COLUMNS - 1].resize((56, 20), Image.LANCZOS)
        image.alpha_composite(lid, (118, 0))
    return image


def grille(open_):
    """The iron grille over the head of the steps, 104 x 200: shut with its padlock, or folded aside."""
    image, draw = rgba(104, 200)
    iron = (44, 46, 52)
    if open_:
        draw.rectangle((2, 8, 16, 196), fill=iron, outline=(16, 16, 20))
        for y in range(20, 190, 24):
            draw.line([(2, y), (16, y)], fill=(96, 98, 108), width=2)
        return image
    for y in (14, 100, 186):
        draw.rectangle((4, y, 100, y + 6), fill=iron, outline=(16, 16, 20))
    for x in range(8, 100, 16):
        draw.rectangle((x, 4, x + 5, 196), fill=iron, outline=(16, 16, 20))
        draw.line([(x + 1, 6), (x + 1, 194)], fill=(104, 106, 118))
    shaded_box(draw, (38, 108, 66, 136), (150, 120, 60), OUTLINE, radius=3)
    draw.arc((42, 92, 62, 116), 180, 360, fill=(120, 120, 128), width=4)
    draw.ellipse((49, 116, 55, 122), fill=(20, 16, 10))
    draw.rectangle((51, 120, 53, 128), fill=(20, 16, 10))
    return image


def grille_key():
    """A black iron key with a ring bow and a square bit, 56 x 28."""
    image, draw = rgba(56, 28)
    iron = (70, 70, 78)
    draw.ellipse((2, 2, 24, 26), fill=iron, outline=OUTLINE, width=2)
    draw.ellipse((9, 9, 17, 19), fill=(0, 0, 0, 0), outline=OUTLINE)
    draw.rectangle((22, 11, 52, 17), fill=iron, outline=OUTLINE)
    draw.rectangle((42, 17, 52, 26), fill=iron, outline=OUTLINE)
    draw.line([(24, 12), (50, 12)], fill=(150, 150, 162))
    draw.line([(6, 8), (12, 4)], fill=(160, 160, 172), width=2)
    return image


def write_art(folder):
    pictures = {
        "courtyard_tile_board.png": board(),
        "courtyard_tile_path.png": strip(JUMBLE, False),
        "courtyard_tile_path_done.png": strip(range(COLUMNS * ROWS), True),
        "courtyard_grille_shut.png": grille(False),
        "courtyard_grille_open.png": grille(True),
        "courtyard_grille_key.png": grille_key(),
    }
    for index, tile in enumerate(tiles()):
        pictures["courtyard_tile_%d.png" % index] = tile
    for name, image in pictures.items():
        image.save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)


if __name__ == "__main__":
    import sys
    write_art(sys.argv[1] if len(sys.argv) > 1 else
              os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "demo", "Game"))
