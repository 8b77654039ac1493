"""The lighthouse cellar's pump and its fuse rack (make-demo-art.py calls `write(folder)`): the rack on the wall
above the barrels, its close-up (an iron plate with its six sockets, the lower left one broken off, and a tray
below for the spare fuses), a socket lit, a socket dull, a spare fuse; the hand pump by the water tank, still
and running; and the water standing round the strongbox, which the pump drains.

Drawn with Pillow: every object is filled, shaded from the top left and outlined.
"""
import os

from demo_art_clockroom import BRASS, BRASS_DARK, IRON, IRON_DARK, OUTLINE, canvas, darker, lighter, shaded_box, shaded_disc

# lighthousecellar.xml: "FuseRack" at (740, 322), 150 x 90; the close-up's plate at (252, 140), 520 x 440; the
# board ("FuseRackGame") at (392, 190), three by two fields of 80; the tray of spare fuses under it; the pump
# ("Pump") at (930, 330), 84 x 230; the water ("CellarWater") at (690, 600), 334 x 168.
RACK_SIZE = (150, 90)
PLATE_SIZE = (520, 440)
BOARD_OFFSET = (140, 50)
FIELD = 80
PUMP_SIZE = (84, 230)
WATER_SIZE = (334, 168)
MISSING = (0, 1)
LIT = (255, 208, 96)
WATER = (60, 96, 120)


def rack():
    """The small rack on the wall: an iron box, six dark sockets in two rows (one broken), a cable down."""
    picture, draw = canvas(*RACK_SIZE)
    shaded_box(draw, (4, 4, RACK_SIZE[0] - 4, RACK_SIZE[1] - 8), IRON, radius=6, bevel=3)
    for row in range(2):
        for column in range(3):
            x, y = 22 + column * 40, 16 + row * 30
            if (column, row) == MISSING:
                draw.line([(x, y), (x + 20, y + 18)], fill=IRON_DARK, width=2)
                continue
            shaded_box(draw, (x, y, x + 26, y + 20), darker(IRON, 0.7), radius=3, bevel=2)
    draw.line([(RACK_SIZE[0] - 10, RACK_SIZE[1] - 10), (RACK_SIZE[0] - 4, RACK_SIZE[1])], fill=OUTLINE, width=4)
    return picture


def plate():
    """The close-up: the rack's iron plate with its label strip, the six socket rims round the fields, the
    broken socket's stump, and the wooden tray of spare fuses at its foot."""
    picture, draw = canvas(*PLATE_SIZE)
    shaded_box(draw, (0, 0, PLATE_SIZE[0] - 1, PLATE_SIZE[1] - 1), IRON, radius=16, bevel=6)
    for x, y in ((18, 18), (PLATE_SIZE[0] - 18, 18), (18, PLATE_SIZE[1] - 18), (PLATE_SIZE[0] - 18, PLATE_SIZE[1] - 18)):
        shaded_disc(draw, (x, y), 8, BRASS)
    bx, by = BOARD_OFFSET
    draw.rounded_rectangle((bx - 10, by - 10, bx + 3 * FIELD + 10, by + 2 * FIELD + 10), radius=8,
                           fill=darker(IRON, 0.55), outline=OUTLINE, width=3)
    mx, my = bx + MISSING[0] * FIELD, by + MISSING[1] * FIELD
    draw.polygon([(mx + 14, my + 20), (mx + 40, my + 12), (mx + 60, my + 40), (mx + 30, my + 62)],
                 fill=darker(IRON, 0.35), outline=OUTLINE)
    # The tray of spare fuses, under the board.
    draw.rounded_rectangle((50, 262, PLATE_SIZE[0] - 50, 350), radius=10, fill=(110, 74, 42), outline=OUTLINE,
                           width=3)
    draw.line([(56, 268), (PLATE_SIZE[0] - 56, 268)], fill=lighter((110, 74, 42)), width=2)
    return picture


def socket(lit):
    """One field of the board: a socket's ceramic ring and its two brass clips; lit, a warm glow in it."""
    picture, draw = canvas(FIELD, FIELD)
    shaded_box(draw, (4, 4, FIELD - 4, FIELD - 4), (214, 206, 190), radius=10, bevel=3)
    inner = LIT if lit else (70, 64, 60)
    draw.rounded_rectangle((16, 16, FIELD - 16, FIELD - 16), radius=6, fill=inner, outline=OUTLINE, width=2)
    for y in (18, FIELD - 26):
        shaded_box(draw, (30, y, FIELD - 30, y + 8), BRASS, outline=BRASS_DARK, radius=2, bevel=1)
    return picture


def fuse():
    """A spare fuse: a white ceramic body with brass caps at both ends, a red band round its middle."""
    picture, draw = canvas(FIELD, FIELD)
    shaded_box(draw, (26, 14, FIELD - 26, FIELD - 14), (236, 232, 222), radius=8, bevel=3)
    for y in (10, FIELD - 22):
        shaded_box(draw, (24, y, FIELD - 24, y + 12), BRASS, outline=BRASS_DARK, radius=3, bevel=2)
    draw.rectangle((27, FIELD // 2 - 4, FIELD - 27, FIELD // 2 + 4), fill=(170, 40, 36), outline=OUTLINE)
    return picture


def pump(running):
    """The hand pump beside the tank: an iron barrel on a foot, its spout, its handle up (still) or down with
    water coming from the spout (running)."""
    picture, draw = canvas(*PUMP_SIZE)
    w, h = PUMP_SIZE
    shaded_box(draw, (14, h - 30, w - 6, h - 4), IRON_DARK, radius=4)
    shaded_box(draw, (24, 60, w - 20, h - 30), IRON, radius=10, bevel=4)
    draw.rectangle((4, 100, 24, 112), fill=IRON, outline=OUTLINE)
    shaded_disc(draw, (w // 2 + 2, 62), 12, BRASS)
    if running:
        draw.line([(w // 2 + 2, 62), (w - 6, 110)], fill=OUTLINE, width=8)
        draw.line([(w // 2 + 2, 62), (w - 6, 110)], fill=(120, 84, 48), width=5)
        draw.rectangle((6, 112, 12, 170), fill=lighter(WATER, 1.5))
    else:
        draw.line([(w // 2 + 2, 62), (w - 8, 8)], fill=OUTLINE, width=8)
        draw.line([(w // 2 + 2, 62), (w - 8, 8)], fill=(120, 84, 48), width=5)
    return picture


def water():
    """Dark water standing on the floor round the strongbox, ripples on it, see-through at its edge."""
    picture, draw = canvas(*WATER_SIZE)
    w, h = WATER_SIZE
    draw.ellipse((0, 8, w + 60, h + 80), fill=WATER + (190,), outline=darker(WATER, 0.5) + (255,))
    for k in range(5):
        y = 30 + k * 26
        draw.arc((40 + k * 12, y, w - 20, y + 24), 200, 340, fill=lighter(WATER, 1.6) + (200,), width=2)
    return picture


def write(folder):
    pictures = {
        "cellar_fuserack.png": rack(),
        "cellar_fuserack_plate.png": plate(),
        "cellar_fuserack_socket_lit.png": socket(True),
        "cellar_fuserack_socket_dull.png": socket(False),
        "cellar_fuserack_fuse.png": fuse(),
        "cellar_pump_still.png": pump(False),
        "cellar_pump_running.png": pump(True),
        "cellar_water.png": water(),
    }
    for name, picture in pictures.items():
        picture.save(os.path.join(folder, name), optimize=True)
