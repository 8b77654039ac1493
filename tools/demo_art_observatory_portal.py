"""The observatory's portal of turning stones (make-demo-art.py calls `write(folder)`): the inner door in the
floor, shut over its nine stones and open on its niche; the close-up's stone frame; the nine stones, each a
two-sided picture (dull granite on the left, the same stone glowing with its part of the Plough on the right);
and the brass arrows that turn a row or a column, up, under the pointer and pressed.

Drawn with Pillow: every object is filled, shaded from the top left and outlined.
"""
import os

from demo_art_clockroom import BRASS, BRASS_DARK, OUTLINE, STONE, canvas, darker, lighter, shaded_box, shaded_disc

# observatory.xml: "InnerDoor" at (578, 636), 260 x 110; the close-up's frame at (282, 130), 460 x 440, the
# grid ("PortalGame") at (322, 170), 300 x 300 of 100-pixel cells, 6 pixels of space.
DOOR_SIZE = (260, 110)
FRAME_SIZE = (460, 440)
GRID_OFFSET = (40, 40)
CELL = 100
STONE_SIZE = 94
ARROW = 40
# The Plough's seven stars across the three by three grid (in grid pixels), and its lines.
PLOUGH = [(40, 60), (120, 40), (170, 120), (150, 180), (200, 230), (260, 200), (250, 270)]
PLOUGH_LINES = [(0, 1), (1, 2), (2, 3), (3, 4), (4, 5), (5, 6), (6, 4)]
GLOW = (236, 214, 120)


def granite(draw, box, seed):
    """A dressed stone: shaded block with flecks."""
    shaded_box(draw, box, STONE, outline=OUTLINE, radius=6, bevel=4)
    left, top, right, bottom = box
    state = seed
    for _ in range(40):
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        x = left + 6 + state % max(1, right - left - 12)
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        y = top + 6 + state % max(1, bottom - top - 12)
        draw.point((x, y), fill=darker(STONE, 0.7) if state % 2 else lighter(STONE, 1.2))


def stone_half(index, lit):
    """One face of stone `index` (row by row): dull granite with the Plough's part cut in it, or the same
    glowing; each face drawn on its own, so nothing of one spills onto the other."""
    picture, draw = canvas(STONE_SIZE, STONE_SIZE)
    column, row = index % 3, index // 3
    granite(draw, (0, 0, STONE_SIZE - 1, STONE_SIZE - 1), 17 + index)
    line = GLOW if lit else darker(STONE, 0.5)
    # The part of the picture over this stone, in the stone's own pixels (the space left round each).
    ox, oy = column * CELL + 3, row * CELL + 3
    # A ring of the sky round the whole picture, so that every stone carries a part of it.
    draw.ellipse((30 - ox, 30 - oy, 270 - ox, 270 - oy), outline=lighter(GLOW, 1.05) if lit else darker(STONE, 0.62),
                 width=3)
    for a, b in PLOUGH_LINES:
        (ax, ay), (bx, by) = PLOUGH[a], PLOUGH[b]
        draw.line([(ax - ox, ay - oy), (bx - ox, by - oy)], fill=line, width=4)
    for x, y in PLOUGH:
        cx, cy = x - ox, y - oy
        if lit:
            shaded_disc(draw, (cx, cy), 9, GLOW, outline=BRASS_DARK)
        else:
            draw.ellipse((cx - 7, cy - 7, cx + 7, cy + 7), fill=darker(STONE, 0.55), outline=OUTLINE)
    draw.rounded_rectangle((0, 0, STONE_SIZE - 1, STONE_SIZE - 1), radius=6, outline=OUTLINE, width=2)
    return picture


def stone_picture(index):
    """Both faces side by side: the dull one on the left, the lit one on the right."""
    picture, _ = canvas(2 * STONE_SIZE, STONE_SIZE)
    picture.alpha_composite(stone_half(index, False), (0, 0))
    picture.alpha_composite(stone_half(index, True), (STONE_SIZE, 0))
    return picture


def frame():
    """The portal's stone frame: an arch of blocks round a dark recess, brass studs at the corners."""
    picture, draw = canvas(*FRAME_SIZE)
    shaded_box(draw, (0, 0, FRAME_SIZE[0] - 1, FRAME_SIZE[1] - 1), darker(STONE, 0.85), radius=18, bevel=6)
    gx, gy = GRID_OFFSET
    draw.rounded_rectangle((gx - 8, gy - 8, gx + 3 * CELL + 8, gy + 3 * CELL + 8), radius=8, fill=(28, 26, 30),
                           outline=OUTLINE, width=3)
    for x, y in ((16, 16), (FRAME_SIZE[0] - 16, 16), (16, FRAME_SIZE[1] - 16), (FRAME_SIZE[0] - 16, FRAME_SIZE[1] - 16)):
        shaded_disc(draw, (x, y), 9, BRASS)
    return picture


def arrow(direction, state):
    """A brass arrow button: a disc with a raised chevron pointing right or down; lighter under the pointer,
    sunk when pressed."""
    picture, draw = canvas(ARROW, ARROW)
    colour = {"up": BRASS, "over": lighter(BRASS, 1.15), "down": darker(BRASS, 0.8)}[state]
    shaded_disc(draw, (ARROW // 2, ARROW // 2), ARROW // 2 - 2, colour)
    c = ARROW // 2 + (1 if state == "down" else 0)
    if direction == "right":
        points = [(c - 7, c - 10), (c + 9, c), (c - 7, c + 10)]
    else:
        points = [(c - 10, c - 7), (c, c + 9), (c + 10, c - 7)]
    draw.polygon(points, fill=BRASS_DARK, outline=OUTLINE)
    return picture


def inner_door(opened):
    """The inner door in the floor: a slab in a brass ring, its nine little stones; open, the slab stands aside
    and the niche under it shows, a rolled chart's shadow in it."""
    picture, draw = canvas(*DOOR_SIZE)
    w, h = DOOR_SIZE
    draw.polygon([(20, 8), (w - 20, 8), (w - 2, h - 4), (2, h - 4)], fill=darker(BRASS, 0.7), outline=OUTLINE)
    inner = [(30, 16), (w - 30, 16), (w - 14, h - 12), (14, h - 12)]
    if opened:
        draw.polygon(inner, fill=(18, 14, 12), outline=OUTLINE)
        draw.ellipse((70, 44, 190, 78), fill=(60, 48, 34), outline=OUTLINE)
        draw.rectangle((w - 70, 0, w - 30, 30), fill=STONE, outline=OUTLINE)
        return picture
    draw.polygon(inner, fill=STONE, outline=OUTLINE)
    for row in range(3):
        for column in range(3):
            x = 62 + column * 46 + row * 6 - 6
            y = 22 + row * 26
            shaded_box(draw, (x, y, x + 40, y + 22), lighter(STONE, 1.05), radius=3, bevel=2)
    return picture


def write(folder):
    pictures = {
        "observatory_portal_frame.png": frame(),
        "observatory_inner_door_shut.png": inner_door(False),
        "observatory_inner_door_open.png": inner_door(True),
    }
    for index in range(9):
        pictures["observatory_portal_stone_%d.png" % index] = stone_picture(index)
    for direction in ("right", "down"):
        for state in ("up", "over", "down"):
            pictures["observatory_portal_%s_%s.png" % (direction, state)] = arrow(direction, state)
    for name, picture in pictures.items():
        picture.save(os.path.join(folder, name), optimize=True)
