"""The pictures of the keeper's cottage, the bonus chapter's second room (make-demo-art.py calls
`write(folder)`): the room with its fireplace, its tiled hearth (the knight's tour board), the gable frame of
the torn portrait, the table with grandfather's letter tray and the back door; the knight, the hearth's
highlights, the portrait's four triangles and the marks of a chosen pair, the letter blocks and the back
door shut and open.

The hearth's tiles and the portrait's triangles are laid where cottage.xml puts the knight's board and the
portrait's pieces: the geometry below is theirs.
"""

import math
import os

from demo_art_lighthouse import font, mix, planks, shade, shaded_box, text, vertical_gradient

# The knight's board (cottage.xml's "HearthTour"): a 4 x 3 grid drawn as a diamond in a 420 x 150 box at
# (200, 510), as the knight minigame draws it: grid (0, 0) at the left corner, the columns running up to the
# right, the rows down to the right.
BOARD_LEFT, BOARD_TOP, BOARD_WIDTH, BOARD_HEIGHT = 200, 510, 420.0, 150.0
BOARD_COLUMNS, BOARD_ROWS = 4, 3
# The portrait's big triangle (cottage.xml's "Portrait"): its base from (620, 330) to (860, 330), four
# triangles of side 120.
PORTRAIT_LEFT, PORTRAIT_BASE, PORTRAIT_SIDE = 620.0, 330.0, 240.0
PIECE_SIDE = PORTRAIT_SIDE / 2
PIECE_HEIGHT = PIECE_SIDE * math.sqrt(3) / 2
# Grandfather's letters, in the order the tray's slots want them.
WORD = "YARD"


def cell_centre(x, y):
    """The centre of grid cell (x, y) on the screen."""
    angle = -math.pi / 4
    k = 1 / (abs(math.cos(angle)) + abs(math.sin(angle)))
    u = (x + 0.5) / BOARD_COLUMNS - 0.5
    v = (y + 0.5) / BOARD_ROWS - 0.5
    rx = u * math.cos(angle) - v * math.sin(angle)
    ry = u * math.sin(angle) + v * math.cos(angle)
    return (BOARD_LEFT + rx * BOARD_WIDTH * k + BOARD_WIDTH / 2, BOARD_TOP + ry * BOARD_HEIGHT * k + BOARD_HEIGHT / 2)


def cell_corners(x, y, inset=0.0):
    """The cell's four corners on the screen, pulled in towards its centre by `inset` (0..1)."""
    cx, cy = cell_centre(x, y)
    corners = []
    for dx, dy in ((-0.5, -0.5), (0.5, -0.5), (0.5, 0.5), (-0.5, 0.5)):
        px, py = cell_centre(x + dx, y + dy)
        corners.append((cx + (px - cx) * (1 - inset), cy + (py - cy) * (1 - inset)))
    return corners


def cell_step():
    """The shape of a cell around its centre, and the box that holds it."""
    cx, cy = cell_centre(0, 0)
    corners = [(px - cx, py - cy) for px, py in cell_corners(0, 0)]
    width = max(px for px, _ in corners) - min(px for px, _ in corners)
    height = max(py for _, py in corners) - min(py for _, py in corners)
    return corners, int(math.ceil(width)) + 2, int(math.ceil(height)) + 2


def piece_triangles():
    """The portrait's four slots, in the order of the pieces: the top, the bottom left, the middle (pointing
    down) and the bottom right; each its corners and its centre."""
    h = PIECE_HEIGHT
    left, base, side = PORTRAIT_LEFT, PORTRAIT_BASE, PIECE_SIDE
    top = [(left + side / 2, base - h), (left + side * 1.5, base - h), (left + side, base - 2 * h)]
    bottom_left = [(left, base), (left + side, base), (left + side / 2, base - h)]
    middle = [(left + side / 2, base - h), (left + side * 1.5, base - h), (left + side, base)]
    bottom_right = [(left + side, base), (left + 2 * side, base), (left + side * 1.5, base - h)]
    slots = []
    for corners in (top, bottom_left, middle, bottom_right):
        cx = sum(px for px, _ in corners) / 3
        cy = sum(py for _, py in corners) / 3
        slots.append((corners, (cx, cy)))
    return slots


def portrait_painting():
    """The keeper's portrait as it hung whole, 240 wide: an old keeper in his cap and grey beard before the
    lighthouse, the sea and a sunset."""
    from PIL import Image, ImageDraw
    size = (int(PORTRAIT_SIDE), int(math.ceil(2 * PIECE_HEIGHT)))
    image = Image.new("RGB", size)
    draw = ImageDraw.Draw(image)
    vertical_gradient(draw, (0, 0, size[0], 130), (250, 180, 110), (160, 110, 150))
    vertical_gradient(draw, (0, 130, size[0], size[1]), (50, 80, 130), (20, 36, 70))
    # The lighthouse far off on the right.
    draw.polygon([(190, 132), (206, 132), (210, 170), (186, 170)], fill=(236, 232, 224), outline=(50, 40, 40))
    draw.rectangle((190, 124, 206, 132), fill=(255, 220, 110))
    # The keeper: his coat, his beard, his face and his cap.
    draw.polygon([(50, size[1]), (70, 150), (170, 150), (190, size[1])], fill=(40, 60, 100), outline=(15, 20, 40))
    draw.line([(120, 156), (120, size[1])], fill=(200, 170, 60), width=3)
    for y in (170, 188):
        draw.ellipse((116, y, 124, y + 8), fill=(220, 190, 80))
    draw.ellipse((86, 72, 154, 150), fill=(236, 190, 150), outline=(110, 70, 50), width=2)
    draw.polygon([(86, 118), (154, 118), (140, 172), (120, 182), (100, 172)], fill=(214, 214, 220),
                 outline=(120, 120, 130))
    draw.ellipse((100, 98, 112, 108), fill=(60, 40, 30))
    draw.ellipse((128, 98, 140, 108), fill=(60, 40, 30))
    draw.arc((104, 118, 136, 132), 20, 160, fill=(150, 80, 70), width=3)
    draw.polygon([(80, 84), (160, 84), (152, 58), (88, 58)], fill=(30, 40, 70), outline=(10, 15, 30))
    draw.rectangle((76, 80, 164, 90), fill=(20, 28, 50), outline=(10, 15, 30))
    draw.ellipse((112, 62, 128, 76), fill=(220, 190, 80), outline=(120, 90, 20))
    return image


def portrait_piece(index):
    """The part of the portrait one piece carries, as the piece lies turned upright: a torn triangle with its
    rim of paper."""
    from PIL import Image, ImageDraw
    painting = portrait_painting()
    corners, _ = piece_triangles()[index]
    width, height = int(PIECE_SIDE), int(math.ceil(PIECE_HEIGHT))
    left = min(px for px, _ in corners) - PORTRAIT_LEFT
    top = min(py for _, py in corners) - (PORTRAIT_BASE - 2 * PIECE_HEIGHT)
    box = (int(round(left)), int(round(top)), int(round(left)) + width, int(round(top)) + height)
    part = painting.crop(box).convert("RGBA")
    if index == 2:
        # The middle piece points down in its place: its picture is kept upright for the piece's half turn.
        part = part.rotate(180)
    mask = Image.new("L", (width, height), 0)
    ImageDraw.Draw(mask).polygon([(0, height - 1), (width - 1, height - 1), (width / 2, 0)], fill=255)
    piece = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    piece.paste(part, (0, 0), mask)
    draw = ImageDraw.Draw(piece)
    draw.polygon([(1, height - 2), (width - 2, height - 2), (width / 2, 1)], outline=(240, 230, 205), width=3)
    # Torn fibres along the rim: short pale nicks.
    for step in range(9):
        t = (step + 0.5) / 9
        for (ax, ay), (bx, by) in (((1, height - 2), (width / 2, 1)), ((width / 2, 1), (width - 2, height - 2))):
            x = ax + (bx - ax) * t
            y = ay + (by - ay) * t
            draw.line([(x, y), (x + 3 * (1 if step % 2 else -1), y + 2)], fill=(250, 244, 226), width=2)
    return piece


def selection_frame():
    """The mark on the chosen pair's shared edge: a glowing bar along it."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (124, 14), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((0, 0, 123, 13), radius=6, fill=(255, 210, 90, 150))
    draw.rounded_rectangle((6, 4, 117, 9), radius=3, fill=(255, 250, 210, 255))
    return image


def selection_arrows():
    """The two arrows across the chosen pair's shared edge: the pieces change places."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (30, 72), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for tip, back in ((2, 22), (69, 49)):
        draw.polygon([(15, tip), (2, back), (28, back)], fill=(255, 240, 160), outline=(120, 70, 10))
    draw.rectangle((11, 20, 19, 51), fill=(255, 240, 160), outline=(120, 70, 10))
    return image


def knight_figure():
    """The knight of the tour: a brass chess knight on its round foot."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (56, 78), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    brass = (210, 166, 60)
    dark = (90, 60, 15)
    draw.ellipse((4, 62, 52, 76), fill=shade(brass, 0.7), outline=dark, width=2)
    draw.rectangle((10, 54, 46, 68), fill=brass, outline=dark, width=2)
    draw.polygon([(14, 56), (12, 34), (18, 18), (26, 6), (34, 2), (36, 10), (46, 18), (50, 32), (42, 34),
                  (34, 28), (34, 40), (42, 56)], fill=brass, outline=dark)
    draw.line([(20, 20), (30, 8)], fill=(250, 226, 150), width=3)
    draw.ellipse((36, 16, 42, 22), fill=dark)
    draw.line([(30, 4), (18, 18), (16, 30)], fill=shade(brass, 0.75), width=3)
    return image


def tile_highlight(kind):
    """A glow the shape of a hearth tile: green-gold where the knight may jump, bright where the carried
    knight lands, and the ember of a tile already visited."""
    from PIL import Image, ImageDraw
    corners, width, height = cell_step()
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    shape = [(px + width / 2, py + height / 2) for px, py in corners]
    inner = [(px * 0.7 + width / 2, py * 0.7 + height / 2) for px, py in corners]
    if kind == "move":
        draw.polygon(shape, fill=(60, 140, 40, 255))
        draw.polygon(inner, fill=(120, 200, 60, 255))
    elif kind == "focus":
        draw.polygon(shape, fill=(180, 160, 80, 255))
        draw.polygon(inner, fill=(255, 240, 160, 255))
    else:
        draw.polygon(shape, fill=(240, 120, 30, 150))
        draw.polygon(inner, fill=(255, 190, 80, 190))
        cx, cy = width / 2, height / 2
        draw.ellipse((cx - 5, cy - 4, cx + 5, cy + 4), fill=(255, 240, 190, 230))
    return image


def back_door(opened):
    """The cottage's back door to the courtyard: shut, its planks and a brass lock with four letter wheels
    ("a word opens it"); open, the courtyard's flagstones and a green evening beyond."""
    from PIL import Image, ImageDraw
    width, height = 140, 316
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    if not opened:
        planks(draw, (2, 2, width - 3, height - 3), (110, 76, 44), 4)
        draw.rectangle((2, 2, width - 3, height - 3), outline=(30, 20, 10), width=3)
        for y in (40, 270):
            draw.rectangle((2, y, 70, y + 12), fill=(54, 54, 60), outline=(20, 20, 24))
        shaded_box(draw, (76, 140, 132, 200), (200, 160, 60), outline=(90, 65, 15), radius=6)
        for index in range(4):
            draw.rectangle((80 + index * 13, 160, 90 + index * 13, 178), fill=(240, 230, 200), outline=(90, 65, 15))
        draw.ellipse((100, 184, 108, 192), fill=(40, 30, 20))
    else:
        vertical_gradient(draw, (2, 2, width - 3, 200), (120, 160, 200), (200, 200, 170))
        vertical_gradient(draw, (2, 200, width - 3, height - 3), (130, 130, 120), (90, 90, 84))
        for y in range(206, height, 22):
            draw.line([(2, y), (width - 3, y)], fill=(70, 70, 66), width=2)
        draw.polygon([(10, 200), (40, 120), (70, 200)], fill=(60, 110, 60), outline=(30, 60, 30))
        draw.rectangle((36, 200, 44, 230), fill=(90, 60, 30))
        planks(draw, (width - 22, 2, width - 3, height - 3), (110, 76, 44), 1)
        draw.rectangle((2, 2, width - 3, height - 3), outline=(30, 20, 10), width=3)
    return image


def letter_block(letter):
    """One of grandfather's letter blocks: a painted wooden cube with its letter carved on the face."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (60, 60), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    colours = {"Y": (200, 70, 60), "A": (60, 120, 190), "R": (70, 150, 80), "D": (220, 170, 50)}
    colour = colours.get(letter, (160, 120, 80))
    draw.polygon([(8, 8), (18, 0), (60, 0), (52, 8)], fill=shade(colour, 1.3), outline=(40, 24, 10))
    draw.polygon([(52, 8), (60, 0), (60, 50), (52, 58)], fill=shade(colour, 0.65), outline=(40, 24, 10))
    shaded_box(draw, (0, 8, 52, 59), (236, 220, 186), outline=(40, 24, 10), radius=3)
    draw.rounded_rectangle((4, 12, 48, 55), radius=3, outline=colour, width=3)
    text(draw, (26, 34), letter, font(32, bold=True, serif=True), colour, shadow=shade(colour, 0.5))
    return image


def cottage_background():
    """The keeper's cottage: a low room of plaster and beams, a stone fireplace with its fire and, before it,
    the hearth's twelve tiles; the portrait's gable frame on the wall, torn and empty until its pieces lie in
    it; the table under it with grandfather's tray of four letter slots; the doorway of the back door."""
    from PIL import Image, ImageDraw
    image = Image.new("RGB", (1024, 768))
    draw = ImageDraw.Draw(image)
    vertical_gradient(draw, (0, 0, 1024, 500), (214, 196, 160), (180, 160, 124))
    for x in (0, 200, 600, 1010):
        shaded_box(draw, (x, 0, x + 16, 500), (110, 74, 40), radius=0)
    shaded_box(draw, (0, 84, 1024, 100), (110, 74, 40), radius=0)
    # The floor of broad boards.
    vertical_gradient(draw, (0, 500, 1024, 768), (140, 100, 62), (90, 62, 36))
    draw.line([(0, 500), (1024, 500)], fill=(60, 40, 20), width=4)
    for index in range(12):
        x = -200 + index * 120
        draw.line([(512 + (x - 512) * 0.4, 500), (x, 768)], fill=(70, 46, 24), width=2)
    # The back door's frame at the left.
    draw.rectangle((26, 210, 194, 534), fill=(90, 62, 34), outline=(40, 24, 10), width=3)
    draw.rectangle((40, 224, 180, 532), fill=(30, 22, 16))
    # The fireplace: a chimney breast of stones, its mantel shelf and the fire's opening.
    for row, y in enumerate(range(110, 500, 30)):
        shift = 24 if row % 2 else 0
        for x in range(226 - shift, 600, 48):
            left = max(x, 226)
            right = min(x + 46, 594)
            if right - left < 8:
                continue
            tone = shade((150, 140, 128), 0.9 + 0.15 * ((x * 3 + row * 7) % 5) / 4)
            draw.rounded_rectangle((left, y, right, y + 28), radius=6, fill=tone, outline=shade(tone, 0.6), width=2)
    shaded_box(draw, (210, 250, 610, 272), (120, 80, 44), radius=3)
    draw.rounded_rectangle((290, 300, 530, 500), radius=40, fill=(30, 20, 16), outline=(60, 50, 44), width=4)
    draw.rectangle((292, 420, 528, 500), fill=(30, 20, 16))
    for index, (x, height) in enumerate(((330, 70), (370, 100), (410, 120), (450, 96), (490, 64))):
        draw.polygon([(x - 26, 492), (x, 492 - height), (x + 26, 492)], fill=(240, 120, 30))
        draw.polygon([(x - 14, 492), (x, 492 - height * 0.6), (x + 14, 492)], fill=(255, 220, 110))
    for x in (320, 400, 470):
        draw.rounded_rectangle((x, 486, x + 70, 500), radius=6, fill=(90, 56, 30), outline=(40, 24, 10))
    # The hearth: a stone kerb and the twelve tiles of the knight's tour, terracotta in two tones.
    kerb = [cell_centre(-0.65, -0.65), cell_centre(BOARD_COLUMNS - 0.35, -0.65),
            cell_centre(BOARD_COLUMNS - 0.35, BOARD_ROWS - 0.35), cell_centre(-0.65, BOARD_ROWS - 0.35)]
    draw.polygon(kerb, fill=(120, 112, 104), outline=(50, 44, 40))
    for y in range(BOARD_ROWS):
        for x in range(BOARD_COLUMNS):
            tone = (190, 96, 60) if (x + y) % 2 == 0 else (214, 150, 96)
            draw.polygon(cell_corners(x, y), fill=shade(tone, 0.75), outline=(70, 40, 24))
            draw.polygon(cell_corners(x, y, 0.18), fill=tone)
    # The portrait's gable frame: gilt, with the torn canvas's shadow inside where the pieces lie.
    slots = piece_triangles()
    apex = slots[0][0][2]
    frame = [(PORTRAIT_LEFT - 18, PORTRAIT_BASE + 10), (PORTRAIT_LEFT + PORTRAIT_SIDE + 18, PORTRAIT_BASE + 10),
             (apex[0], apex[1] - 30)]
    draw.polygon(frame, fill=(170, 130, 50), outline=(80, 56, 16))
    inner = [(PORTRAIT_LEFT - 4, PORTRAIT_BASE + 2), (PORTRAIT_LEFT + PORTRAIT_SIDE + 4, PORTRAIT_BASE + 2),
             (apex[0], apex[1] - 6)]
    draw.polygon(inner, fill=(60, 44, 30), outline=(230, 200, 110))
    draw.line([(apex[0], apex[1] - 44), (apex[0], apex[1] - 30)], fill=(60, 50, 40), width=3)
    draw.ellipse((apex[0] - 5, apex[1] - 50, apex[0] + 5, apex[1] - 40), fill=(120, 120, 130))
    # The table under the portrait, with grandfather's tray of four slots for the letter blocks.
    shaded_box(draw, (640, 470, 1000, 492), (130, 88, 50), radius=3)
    for leg in (660, 966):
        shaded_box(draw, (leg, 490, leg + 18, 600), (110, 74, 42))
    shaded_box(draw, (668, 420, 972, 476), (96, 64, 36), radius=4)
    for index in range(len(WORD)):
        x = 680 + index * 74
        draw.rounded_rectangle((x, 424, x + 64, 472), radius=4, fill=(60, 40, 22), outline=(30, 20, 10), width=2)
    text(draw, (820, 510), "grandfather's letters", font(15, serif=True), (250, 236, 200), shadow=(60, 40, 20))
    text(draw, (512, 30), "The Keeper's Cottage", font(40, bold=True), (250, 244, 226), shadow=(80, 60, 40))
    return image


PICTURES = {
    "cottage_background.png": cottage_background,
    "cottage_back_door_shut.png": lambda: back_door(False),
    "cottage_back_door_open.png": lambda: back_door(True),
    "cottage_knight.png": knight_figure,
    "cottage_tile_move.png": lambda: tile_highlight("move"),
    "cottage_tile_focus.png": lambda: tile_highlight("focus"),
    "cottage_tile_visited.png": lambda: tile_highlight("visited"),
    "cottage_portrait_frame.png": selection_frame,
    "cottage_portrait_arrows.png": selection_arrows,
}
for _index in range(4):
    PICTURES["cottage_portrait_%d.png" % _index] = (lambda index: lambda: portrait_piece(index))(_index)
for _letter in WORD:
    PICTURES["cottage_letter_%s.png" % _letter.lower()] = (lambda letter: lambda: letter_block(letter))(_letter)


def write(folder):
    for name, draw in PICTURES.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)
