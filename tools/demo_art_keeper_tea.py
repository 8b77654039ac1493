"""The keeper's tea: his black iron kettle on its trivet in the cottage's fireplace beside his brown teapot
(cold and shut, then open with the leaves in, then gone once the tea is made, the kettle steaming on alone),
and the things the bar carries: his caddy spoon, his tea strainer and the pot of hot tea; and the courtyard's
garden tiles once the tea has thawed their ice, wet and steaming faintly in the cobbles.
"""
import os

from demo_art_clockroom import BRASS, IRON, IRON_DARK, OUTLINE, canvas, darker, lighter

SILVER = (196, 198, 204)
BROWN = (122, 62, 30)
LEAF = (58, 40, 22)
KETTLE_SIZE = (120, 96)
ITEM_SIZE = (96, 88)


def teapot(draw, left, top, lid_open=False, leaves=False):
    """A round brown-glazed teapot (about 60 x 46) with its spout to the left and its handle to the right."""
    body = (left + 10, top + 12, left + 52, top + 46)
    # The spout and the handle, drawn under the body's outline.
    draw.polygon([(left + 14, top + 30), (left, top + 14), (left + 4, top + 12), (left + 18, top + 24)],
                 fill=BROWN, outline=OUTLINE)
    draw.arc((left + 44, top + 16, left + 62, top + 40), 270, 90, fill=OUTLINE, width=6)
    draw.arc((left + 45, top + 18, left + 60, top + 38), 270, 90, fill=BROWN, width=3)
    draw.ellipse(body, fill=BROWN, outline=OUTLINE, width=2)
    draw.ellipse((left + 16, top + 16, left + 30, top + 28), fill=lighter(BROWN, 1.6))
    draw.arc((left + 12, top + 14, left + 50, top + 44), 20, 160, fill=darker(BROWN, 0.6), width=3)
    if lid_open:
        draw.ellipse((left + 20, top + 9, left + 42, top + 17), fill=(30, 18, 10), outline=OUTLINE)
        if leaves:
            for k in range(5):
                draw.ellipse((left + 23 + 3 * k, top + 11, left + 26 + 3 * k, top + 14), fill=LEAF)
        # The lid tipped back against the handle.
        draw.ellipse((left + 40, top + 2, left + 54, top + 10), fill=BROWN, outline=OUTLINE)
    else:
        draw.ellipse((left + 20, top + 8, left + 42, top + 16), fill=lighter(BROWN, 1.2), outline=OUTLINE)
        draw.ellipse((left + 28, top + 3, left + 34, top + 9), fill=BROWN, outline=OUTLINE)


def steam(draw, x, y, rise=20):
    for k, dx in enumerate((0, 6, -4)):
        top = y - rise - 6 * k
        draw.arc((x + dx - 5, top, x + dx + 5, top + 12), 90, 270, fill=(235, 235, 240, 170), width=2)
        draw.arc((x + dx - 5, top + 10, x + dx + 5, top + 22), 270, 90, fill=(235, 235, 240, 140), width=2)


def kettle(state):
    """The fireplace's right corner (120 x 96): the iron trivet, the black kettle on it (steaming once the tea
    is made) and, until then, the brown teapot on the hearth stone beside it."""
    picture, draw = canvas(*KETTLE_SIZE)
    # The trivet's three legs and ring.
    for x0, x1 in ((58, 52), (100, 106), (80, 80)):
        draw.line([(x0, 80), (x1, 94)], fill=IRON_DARK, width=4)
    draw.ellipse((54, 74, 106, 86), outline=IRON_DARK, width=4)
    # The kettle: a squat black body, its spout to the left, its bail handle over the top.
    draw.polygon([(62, 58), (48, 40), (52, 37), (68, 52)], fill=IRON, outline=OUTLINE)
    draw.ellipse((58, 40, 104, 80), fill=IRON_DARK, outline=OUTLINE, width=2)
    draw.ellipse((64, 46, 80, 58), fill=lighter(IRON, 1.4))
    draw.rectangle((70, 36, 92, 44), fill=IRON, outline=OUTLINE)
    draw.arc((62, 10, 100, 52), 190, 350, fill=OUTLINE, width=4)
    draw.arc((63, 11, 99, 51), 195, 345, fill=darker(BRASS, 0.9), width=2)
    if state == "made":
        steam(draw, 50, 34)
    else:
        teapot(draw, 0, 48, lid_open=state == "spooned", leaves=state == "spooned")
    return picture


def spoon():
    """The caddy spoon: a short silver shovel of a spoon with its bowl full of leaves' shadow and a ring end."""
    picture, draw = canvas(*ITEM_SIZE)
    draw.line([(30, 58), (76, 20)], fill=OUTLINE, width=9)
    draw.line([(30, 58), (76, 20)], fill=SILVER, width=5)
    draw.ellipse((70, 12, 86, 28), outline=OUTLINE, width=5)
    draw.ellipse((71, 13, 85, 27), outline=SILVER, width=2)
    draw.ellipse((8, 46, 44, 80), fill=SILVER, outline=OUTLINE, width=2)
    draw.ellipse((14, 52, 38, 74), fill=darker(SILVER, 0.7))
    draw.arc((12, 50, 40, 76), 200, 290, fill=(255, 255, 255), width=2)
    return picture


def strainer():
    """The tea strainer: a silver cup of mesh on a flat handle, with its little hook for the cup's rim."""
    picture, draw = canvas(*ITEM_SIZE)
    draw.rectangle((56, 38, 92, 48), fill=SILVER, outline=OUTLINE, width=2)
    draw.line([(58, 41), (90, 41)], fill=(255, 255, 255), width=1)
    draw.ellipse((6, 22, 62, 78), fill=SILVER, outline=OUTLINE, width=3)
    draw.ellipse((12, 28, 56, 72), fill=(150, 152, 160), outline=darker(SILVER, 0.6), width=1)
    for k in range(16, 56, 5):
        draw.line([(k, 30), (k, 70)], fill=darker(SILVER, 0.75), width=1)
        draw.line([(14, k + 14), (54, k + 14)], fill=darker(SILVER, 0.75), width=1)
    draw.arc((0, 40, 14, 60), 90, 270, fill=OUTLINE, width=3)
    return picture


def tea():
    """The keeper's tea made: the brown teapot, hot, steaming from its spout."""
    picture, draw = canvas(*ITEM_SIZE)
    teapot(draw, 14, 30)
    steam(draw, 18, 40, rise=14)
    return picture


def thawed_tiles():
    """The garden tiles thawed (180 x 84, over the courtyard's cobbles where the frost lay): a wet sheen with a
    tea-brown edge where the pot's water ran off, drops standing on the glaze and a wisp of steam."""
    picture, draw = canvas(180, 84)
    draw.rounded_rectangle((0, 0, 179, 83), radius=10, fill=(120, 140, 160, 70), outline=(150, 104, 60, 150), width=3)
    for k in range(7):
        x, y = 18 + (k * 37) % 150, 16 + (k * 19) % 52
        draw.ellipse((x, y, x + 6, y + 4), fill=(220, 236, 250, 200), outline=(90, 110, 130, 160))
    for x, y in ((40, 30), (120, 50)):
        draw.line([(x, y), (x + 22, y - 6)], fill=(240, 248, 255, 150), width=2)
    steam(draw, 150, 40, rise=14)
    return picture


TEA_PICTURES = {
    "cottage_kettle.png": lambda: kettle("cold"),
    "cottage_kettle_spooned.png": lambda: kettle("spooned"),
    "cottage_kettle_made.png": lambda: kettle("made"),
    "keeper_spoon.png": spoon,
    "keeper_strainer.png": strainer,
    "keeper_tea.png": tea,
    "courtyard_tiles_thawed.png": thawed_tiles,
}


def write_art(folder):
    for name, draw in TEA_PICTURES.items():
        draw().save(os.path.join(folder, name), optimize=True)
