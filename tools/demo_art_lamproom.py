"""The lamp room's pictures (the top of the lighthouse's stair): the room under its glazed lantern, the great
lamp, its red sector of glass, the round stained pane whose six slices the player puts in order, and the
lamp's brass burner plate: three grooves round the burner's hub, a steel ball in the inner one, gaps in the walls
between the grooves, brass stops across them and the burner's socket in the outer groove; and the floor of
3 x 3 stone tiles round a low wall, its two lanterns on their shelf and the light a lantern throws on a tile.
"""
import math
import os

from demo_art_clockroom import (BRASS, BRASS_DARK, IRON, OUTLINE, canvas, darker, font, gradient, lighter, planks,
                                shaded_box, shaded_disc, title)
from demo_art_observatory import night_sky


def lamproom_background():
    picture, draw = canvas(1024, 768, (0, 0, 0, 255))
    # The lantern's glazing all round: tall panes of night sky between iron mullions, the sea far below.
    night_sky(draw, (0, 0, 1024, 420), seed=13)
    gradient(draw, (0, 420, 1024, 520), (20, 36, 70), (10, 20, 44))
    for x in range(0, 1025, 146):
        shaded_box(draw, (x - 8, 0, x + 8, 520), IRON, bevel=2)
    shaded_box(draw, (0, 510, 1024, 540), IRON)
    planks(draw, (0, 540, 1024, 768), (100, 90, 80))
    # The stairwell going down, behind the back arrow.
    draw.polygon([(420, 636), (604, 636), (630, 768), (394, 768)], fill=(26, 20, 16), outline=OUTLINE)
    # The lamp's pedestal.
    shaded_box(draw, (560, 420, 800, 600), (110, 100, 90), radius=6)
    title(draw, "The Lamp Room")
    return picture


def great_lamp():
    """The great lamp (260 x 300): the lens's rings of glass around the burner, in a brass cage."""
    picture, draw = canvas(260, 300)
    shaded_box(draw, (20, 270, 240, 300), BRASS, radius=6)
    shaded_box(draw, (40, 0, 220, 24), BRASS, radius=6)
    for x in (40, 130, 218):
        draw.line([(x, 20), (x, 272)], fill=BRASS_DARK, width=6)
    draw.ellipse((30, 30, 230, 270), fill=(190, 220, 230, 160), outline=OUTLINE, width=3)
    for k in range(1, 6):
        draw.ellipse((30 + k * 14, 30 + k * 18, 230 - k * 14, 270 - k * 18), outline=(240, 250, 255, 200), width=2)
    shaded_disc(draw, (130, 150), 22, (240, 220, 150))
    return picture


def red_sector():
    """The red sector of glass (260 x 300) set before the lamp's lens once the pane is mended."""
    picture, draw = canvas(260, 300)
    draw.pieslice((30, 30, 230, 270), 200, 340, fill=(220, 30, 30, 150), outline=(120, 10, 10, 255), width=3)
    return picture


def stained_pane():
    """The round stained pane (240 x 240): six sectors of coloured glass round a golden sun, a red ray in the top
    sector, and a ship sailing across the lower ones, so that each slice shows where it belongs."""
    picture, draw = canvas(240, 240)
    colours = [(210, 40, 40), (230, 150, 40), (230, 210, 60), (60, 150, 70), (50, 100, 200), (120, 60, 160)]
    for i, colour in enumerate(colours):
        start = -90 + i * 60
        draw.pieslice((0, 0, 239, 239), start, start + 60, fill=colour, outline=OUTLINE, width=3)
        middle = math.radians(start + 30)
        for k in range(3):
            r = 40 + 25 * k
            x, y = 120 + r * math.cos(middle), 120 + r * math.sin(middle)
            draw.ellipse((x - 6 + k, y - 6 + k, x + 6 - k, y + 6 - k), fill=lighter(colour, 1.4))
        # The leading between the slices and a number of dots that counts round from the top.
        for d in range(i + 1):
            angle = math.radians(start + 12 + d * 8)
            draw.ellipse((120 + 104 * math.cos(angle) - 3, 120 + 104 * math.sin(angle) - 3,
                          120 + 104 * math.cos(angle) + 3, 120 + 104 * math.sin(angle) + 3), fill=(250, 250, 240))
    draw.polygon([(112, 0), (128, 0), (124, 80), (116, 80)], fill=(255, 90, 70), outline=OUTLINE)
    shaded_disc(draw, (120, 120), 30, (240, 200, 60))
    draw.ellipse((0, 0, 239, 239), outline=IRON, width=6)
    return picture


def pane_frame():
    """The iron ring (280 x 280) the stained pane is set in, on its wall bracket."""
    picture, draw = canvas(280, 280)
    draw.ellipse((0, 0, 279, 279), fill=IRON, outline=OUTLINE, width=3)
    draw.ellipse((16, 16, 263, 263), fill=(20, 20, 24), outline=darker(IRON), width=2)
    for k in range(8):
        angle = k * math.pi / 4
        x, y = 140 + 131 * math.cos(angle), 140 + 131 * math.sin(angle)
        shaded_disc(draw, (x, y), 5, BRASS)
    return picture


# The burner plate's grooves (lamproom.xml's "BurnerPlate": "First Ring Distandce" 35 + n x "Ring Width" 28) and
# its marks in the plate's own turn: 0 straight up, growing clockwise.
PLATE_SIZE = 216
PLATE_RINGS = (35, 63, 91)
PLATE_GROOVE = 16
PLATE_LINKS = ((0, 1, math.pi / 2, 0.7), (1, 2, 5 * math.pi / 4, 0.5))
PLATE_STOPS = ((0, 4.4, 0.3), (1, 0.2, 0.3), (2, 1.2, 0.25), (2, 4.9, 0.25))
PLATE_SOCKET = (2, 3 * math.pi / 4, 0.3)


def plate_point(radius, angle, centre=PLATE_SIZE // 2):
    return centre + radius * math.sin(angle), centre - radius * math.cos(angle)


def burner_plate():
    """The lamp's burner plate (216 x 216), turned by dragging round its hub."""
    picture, draw = canvas(PLATE_SIZE, PLATE_SIZE)
    c = PLATE_SIZE // 2
    shaded_disc(draw, (c, c), c - 2, BRASS, width=3)
    draw.ellipse((8, 8, PLATE_SIZE - 9, PLATE_SIZE - 9), outline=BRASS_DARK, width=2)
    groove = (40, 30, 24)
    for r in PLATE_RINGS:
        draw.ellipse((c - r - PLATE_GROOVE / 2, c - r - PLATE_GROOVE / 2, c + r + PLATE_GROOVE / 2,
                      c + r + PLATE_GROOVE / 2), outline=groove, width=PLATE_GROOVE)
        draw.ellipse((c - r - PLATE_GROOVE / 2, c - r - PLATE_GROOVE / 2, c + r + PLATE_GROOVE / 2,
                      c + r + PLATE_GROOVE / 2), outline=OUTLINE, width=1)
    # A gap through the wall between two grooves: a dark channel as wide as the link.
    for inner, outer, angle, width in PLATE_LINKS:
        for k in range(-4, 5):
            a = angle + k * width / 2 / 8
            draw.line([plate_point(PLATE_RINGS[inner], a), plate_point(PLATE_RINGS[outer], a)], fill=groove,
                      width=6)
    for ring, angle, width in PLATE_STOPS:
        r = PLATE_RINGS[ring]
        half = width / 2
        corners = [plate_point(r - PLATE_GROOVE / 2, angle - half), plate_point(r + PLATE_GROOVE / 2, angle - half),
                   plate_point(r + PLATE_GROOVE / 2, angle + half), plate_point(r - PLATE_GROOVE / 2, angle + half)]
        draw.polygon(corners, fill=lighter(BRASS, 1.2), outline=OUTLINE)
    ring, angle, width = PLATE_SOCKET
    x, y = plate_point(PLATE_RINGS[ring], angle)
    draw.ellipse((x - 9, y - 9, x + 9, y + 9), fill=(150, 30, 20), outline=OUTLINE, width=2)
    draw.ellipse((x - 4, y - 4, x + 4, y + 4), fill=(250, 190, 60))
    # The burner's hub and its wick, which turns with the plate.
    shaded_disc(draw, (c, c), 18, darker(BRASS, 0.8))
    draw.rectangle((c - 3, c - 14, c + 3, c + 2), fill=(240, 230, 200), outline=OUTLINE)
    return picture


def burner_ball():
    """The steel ball (14 x 14) that rolls in the plate's grooves."""
    picture, draw = canvas(14, 14)
    shaded_disc(draw, (7, 7), 6, (180, 186, 196), width=1)
    return picture


def burner_housing():
    """The burner's iron housing (240 x 240) the plate turns in; a click on it takes the plate in hand."""
    picture, draw = canvas(240, 240)
    draw.ellipse((0, 0, 239, 239), fill=IRON, outline=OUTLINE, width=3)
    draw.ellipse((10, 10, 229, 229), fill=(24, 22, 20), outline=darker(IRON), width=2)
    for k in range(6):
        x, y = 120 + 114 * math.cos(k * math.pi / 3), 120 + 114 * math.sin(k * math.pi / 3)
        shaded_disc(draw, (x, y), 4, BRASS)
    return picture


def lamp_burner_lit():
    """The burner turned into its place under the lens (260 x 300, over the great lamp): a small flame."""
    picture, draw = canvas(260, 300)
    draw.polygon([(130, 112), (144, 140), (138, 160), (122, 160), (116, 140)], fill=(255, 170, 40, 230),
                 outline=(150, 60, 10, 255))
    draw.polygon([(130, 128), (137, 146), (130, 156), (123, 146)], fill=(255, 240, 160, 255))
    return picture


# The floor's tiles (lamproom.xml's "FloorLamps": "Tile Width" x "Tile Height"), 3 x 3 round the wall.
FLOOR_TILE = (60, 50)


def lamp_floor():
    """The floor of 3 x 3 stone tiles (180 x 150); the middle one is a low wall the light does not cross."""
    w, h = FLOOR_TILE
    picture, draw = canvas(3 * w, 3 * h)
    for row in range(3):
        for col in range(3):
            box = (col * w, row * h, col * w + w - 1, row * h + h - 1)
            if (col, row) == (1, 1):
                shaded_box(draw, (box[0] + 4, box[1] + 2, box[2] - 4, box[3] - 2), (120, 110, 100), radius=3)
                for k in (1, 2):
                    y = box[1] + k * h // 3
                    draw.line([(box[0] + 6, y), (box[2] - 6, y)], fill=darker((120, 110, 100)), width=1)
            else:
                shade = (82, 78, 74) if (col + row) % 2 else (96, 90, 84)
                shaded_box(draw, box, shade, bevel=2)
    draw.rectangle((0, 0, 3 * w - 1, 3 * h - 1), outline=OUTLINE, width=2)
    return picture


def floor_tile_lit():
    """A lantern's light on a floor tile (60 x 50): warm, brighter in the middle."""
    w, h = FLOOR_TILE
    picture, draw = canvas(w, h)
    for k in range(6):
        alpha = 40 + k * 18
        draw.ellipse((k * 4, k * 3, w - 1 - k * 4, h - 1 - k * 3), fill=(255, 214, 110, alpha))
    draw.rectangle((0, 0, w - 1, h - 1), outline=(255, 230, 150, 200), width=1)
    return picture


def floor_lantern():
    """A floor lantern (60 x 50): a brass cap and foot, a glass body with its flame, a ring to carry it by."""
    w, h = FLOOR_TILE
    picture, draw = canvas(w, h)
    draw.ellipse((24, 0, 36, 8), outline=BRASS_DARK, width=2)
    shaded_box(draw, (18, 6, 42, 13), BRASS, radius=3, bevel=2)
    draw.rectangle((21, 13, 39, 40), fill=(210, 230, 235, 170), outline=OUTLINE, width=2)
    draw.polygon([(30, 19), (35, 30), (30, 36), (25, 30)], fill=(255, 180, 50), outline=(160, 70, 10))
    for x in (21, 39):
        draw.line([(x, 13), (x, 40)], fill=BRASS_DARK, width=2)
    shaded_box(draw, (16, 40, 44, 48), BRASS, radius=3, bevel=2)
    return picture


def lantern_shelf():
    """The lanterns' shelf (84 x 140): two cubby holes one above the other; a click takes it in hand."""
    picture, draw = canvas(84, 140)
    shaded_box(draw, (0, 0, 83, 139), (120, 84, 50), radius=4)
    for top in (10, 74):
        draw.rectangle((10, top, 73, top + 56), fill=(50, 34, 22), outline=OUTLINE, width=2)
    return picture


def floor_burner_mark():
    """The burner's mark on the floor's wall (60 x 50), seen once every tile is lit: a brass sun."""
    w, h = FLOOR_TILE
    picture, draw = canvas(w, h)
    for k in range(8):
        a = k * math.pi / 4
        draw.line([(30 + 8 * math.cos(a), 25 + 8 * math.sin(a)), (30 + 17 * math.cos(a), 25 + 17 * math.sin(a))],
                  fill=(250, 200, 70), width=3)
    shaded_disc(draw, (30, 25), 9, (240, 190, 60))
    return picture


def white():
    """The plain white picture a pane's slice shows before the pane's own picture is put on it."""
    picture, _ = canvas(8, 8, (255, 255, 255, 255))
    return picture


LAMPROOM_PICTURES = {
    "whiteTex.png": white,
    "lamproom_background.png": lamproom_background,
    "great_lamp.png": great_lamp,
    "great_lamp_red.png": red_sector,
    "stained_pane.png": stained_pane,
    "stained_pane_frame.png": pane_frame,
    "burner_plate.png": burner_plate,
    "burner_ball.png": burner_ball,
    "burner_housing.png": burner_housing,
    "great_lamp_burner.png": lamp_burner_lit,
    "lamp_floor.png": lamp_floor,
    "floor_tile_lit.png": floor_tile_lit,
    "floor_lantern.png": floor_lantern,
    "lantern_shelf.png": lantern_shelf,
    "floor_burner_mark.png": floor_burner_mark,
}


def write_lamproom_art(folder):
    for name, draw in LAMPROOM_PICTURES.items():
        draw().save(os.path.join(folder, name), optimize=True)
