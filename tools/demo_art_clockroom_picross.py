"""The clock room's face picture (make-demo-art.py calls `write(folder)`): the little enamel square of five by
five cells on the clock's face, blank and with its picture (a gear) filled in gold; the enamel plate it opens
as over the room, with its frame, the clue columns beside and above the grid and the grid's cells; an ink
cell as a tile; and the red cross a locked cell shows.

Drawn with the clock room's helpers: every object filled, shaded from the top left and outlined.
"""
import os

from demo_art_clockroom import BRASS, BRASS_DARK, OUTLINE, canvas, darker, lighter, shaded_box

ENAMEL = (244, 238, 222)
INK = (40, 46, 92)
GOLD = (232, 184, 64)
# The picture of the face (clockroom.xml, FacePicture's stages): a gear with its hub's hole.
GEAR = ["..X..", ".XXX.", "XX.XX", ".XXX.", "..X.."]
# The grid on the plate: 5 x 5 cells of 48 from (130, 130).
GRID_LEFT, GRID_TOP, CELL = 130, 130, 48


def face_plate(filled):
    picture, draw = canvas(36, 36)
    shaded_box(draw, (0, 0, 35, 35), BRASS, radius=4, bevel=2)
    draw.rectangle((4, 4, 31, 31), fill=ENAMEL, outline=OUTLINE)
    for row, line in enumerate(GEAR):
        for column, cell in enumerate(line):
            box = (5 + 5 * column, 5 + 5 * row, 9 + 5 * column, 9 + 5 * row)
            if filled and cell == "X":
                draw.rectangle(box, fill=GOLD, outline=darker(GOLD))
            else:
                draw.rectangle(box, outline=(190, 182, 160))
    return picture


def board():
    picture, draw = canvas(400, 400)
    shaded_box(draw, (4, 4, 396, 396), BRASS, radius=16, bevel=6)
    draw.rounded_rectangle((18, 18, 382, 382), radius=10, fill=ENAMEL, outline=OUTLINE, width=2)
    # The clue columns beside the rows and above the columns, a shade darker than the enamel.
    clue = darker(ENAMEL, 0.92)
    draw.rectangle((28, GRID_TOP, GRID_LEFT - 6, GRID_TOP + 5 * CELL), fill=clue, outline=(180, 170, 150))
    draw.rectangle((GRID_LEFT, 40, GRID_LEFT + 5 * CELL, GRID_TOP - 6), fill=clue, outline=(180, 170, 150))
    # The grid's cells: fine lines, every cell a shallow well.
    for row in range(5):
        for column in range(5):
            x, y = GRID_LEFT + CELL * column, GRID_TOP + CELL * row
            draw.rectangle((x, y, x + CELL - 1, y + CELL - 1), fill=lighter(ENAMEL, 1.02), outline=(160, 150, 130))
            draw.line([(x + 2, y + CELL - 2), (x + CELL - 2, y + CELL - 2)], fill=(214, 206, 186))
    draw.rectangle((GRID_LEFT - 2, GRID_TOP - 2, GRID_LEFT + 5 * CELL + 1, GRID_TOP + 5 * CELL + 1),
                   outline=OUTLINE, width=2)
    # The little gear of the face stamped in the corner: what the plate is about.
    for x, y in ((36, 36), (364, 36), (36, 364), (364, 364)):
        draw.ellipse((x - 6, y - 6, x + 6, y + 6), fill=BRASS_DARK, outline=OUTLINE)
    return picture


def tile():
    picture, draw = canvas(CELL, CELL)
    shaded_box(draw, (3, 3, CELL - 4, CELL - 4), INK, radius=4, bevel=3)
    draw.line([(8, 8), (CELL - 14, 8)], fill=lighter(INK, 1.8), width=2)
    return picture


def cross():
    picture, draw = canvas(CELL, CELL)
    for a, b in (((10, 10), (CELL - 10, CELL - 10)), ((CELL - 10, 10), (10, CELL - 10))):
        draw.line([a, b], fill=OUTLINE, width=9)
        draw.line([a, b], fill=(200, 40, 30), width=5)
    return picture


def write(folder):
    pictures = {
        "clock_face_plate.png": lambda: face_plate(False),
        "clock_face_plate_gear.png": lambda: face_plate(True),
        "clock_picross_board.png": board,
        "clock_picross_tile.png": tile,
        "clock_picross_cross.png": cross,
    }
    for name, draw in pictures.items():
        draw().save(os.path.join(folder, name), optimize=True)
