"""The cable puzzles' art (tools/make-demo-art.py calls write_art): the attic's fuse box, shut on the wall and
open as a close-up of six enamel symbol sockets, the brass plugs of its three coloured cables, the rope the
cords are drawn with and its glow, the six symbols (sun, moon, star, leaf, drop, bolt), the attic's dark and
its lamp; and the clock room's telephone switchboard with its jack sockets, its plugs and the bell below."""
import math
import os

from PIL import Image, ImageDraw, ImageFilter

OUTLINE = (28, 20, 14, 255)
SYMBOL = 56
PLUG = 44
CABLE_COLOURS = {"red": (196, 52, 40), "blue": (52, 96, 190), "yellow": (222, 180, 40)}


def shade(colour, factor, alpha=255):
    return tuple(max(0, min(255, int(c * factor))) for c in colour[:3]) + (alpha,)


def disc(draw, box, colour, light=1.35):
    """A shaded disc lit from the upper left, with an outline."""
    left, top, right, bottom = box
    steps = max(1, (right - left) // 2)
    for i in range(steps):
        t = i / steps
        inset = i
        c = shade(colour, light - (light - 0.7) * (1.0 - t))
        draw.ellipse((left + inset * 0.6, top + inset * 0.5, right - inset * 1.4, bottom - inset * 1.5), fill=c)
    draw.ellipse(box, outline=OUTLINE, width=2)


def star_points(cx, cy, outer, inner, count=5, turn=-math.pi / 2):
    points = []
    for i in range(count * 2):
        r = outer if i % 2 == 0 else inner
        a = turn + i * math.pi / count
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return points


def symbol(name):
    """One enamel symbol on a cream disc (56 x 56)."""
    image = Image.new("RGBA", (SYMBOL, SYMBOL), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((3, 4, SYMBOL - 1, SYMBOL), fill=(0, 0, 0, 90))
    disc(draw, (1, 1, SYMBOL - 4, SYMBOL - 4), (226, 214, 182), 1.1)
    c = SYMBOL / 2 - 2
    if name == "sun":
        for i in range(8):
            a = i * math.pi / 4
            draw.line([(c + 11 * math.cos(a), c + 11 * math.sin(a)), (c + 19 * math.cos(a), c + 19 * math.sin(a))],
                      fill=(214, 120, 20, 255), width=4)
        draw.ellipse((c - 10, c - 10, c + 10, c + 10), fill=(246, 186, 40, 255), outline=OUTLINE, width=2)
        draw.ellipse((c - 6, c - 7, c - 1, c - 2), fill=(255, 236, 150, 255))
    elif name == "moon":
        draw.ellipse((c - 15, c - 15, c + 15, c + 15), fill=(70, 80, 150, 255), outline=OUTLINE, width=2)
        draw.ellipse((c - 8, c - 19, c + 20, c + 9), fill=(226, 214, 182, 255))
        draw.arc((c - 8, c - 19, c + 20, c + 9), 100, 260, fill=OUTLINE, width=2)
    elif name == "star":
        draw.polygon(star_points(c, c + 1, 19, 8), fill=(236, 196, 40, 255), outline=OUTLINE)
        draw.polygon(star_points(c - 2, c - 1, 8, 3), fill=(255, 240, 160, 255))
    elif name == "leaf":
        draw.ellipse((c - 17, c - 9, c + 17, c + 9), fill=(70, 150, 60, 255), outline=OUTLINE, width=2)
        draw.line([(c - 19, c + 4), (c + 15, c - 2)], fill=(30, 80, 30, 255), width=2)
        for k in (-8, 0, 8):
            draw.line([(c + k, c), (c + k + 5, c - 7)], fill=(30, 80, 30, 255), width=1)
    elif name == "drop":
        draw.polygon([(c, c - 19), (c - 13, c + 3), (c + 13, c + 3)], fill=(50, 130, 210, 255))
        draw.ellipse((c - 13, c - 9, c + 13, c + 17), fill=(50, 130, 210, 255))
        draw.line([(c, c - 19), (c - 13, c + 3)], fill=OUTLINE, width=2)
        draw.line([(c, c - 19), (c + 13, c + 3)], fill=OUTLINE, width=2)
        draw.arc((c - 13, c - 9, c + 13, c + 17), -20, 200, fill=OUTLINE, width=2)
        draw.ellipse((c - 7, c - 1, c - 2, c + 6), fill=(190, 230, 255, 255))
    elif name == "bolt":
        points = [(c + 4, c - 20), (c - 11, c + 3), (c - 1, c + 3), (c - 6, c + 20), (c + 11, c - 4), (c + 1, c - 4)]
        draw.polygon(points, fill=(240, 200, 30, 255), outline=OUTLINE)
        draw.line([(c + 2, c - 14), (c - 6, c)], fill=(255, 245, 170, 255), width=2)
    return image


def plug(colour):
    """A plug's head seen from above (44 x 44): a brass ring round a sleeve in the cable's colour."""
    image = Image.new("RGBA", (PLUG, PLUG), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((4, 5, PLUG - 1, PLUG), fill=(0, 0, 0, 110))
    disc(draw, (1, 1, PLUG - 4, PLUG - 4), (180, 140, 60))
    disc(draw, (9, 9, PLUG - 12, PLUG - 12), colour)
    draw.ellipse((17, 17, PLUG - 20, PLUG - 20), fill=(40, 30, 20, 255))
    return image


def cord(glow=False):
    """The rope the cords are drawn with (64 x 16): white, so that a cord's colour tints it, shaded round
    and twisted; the glow is a soft white band."""
    image = Image.new("RGBA", (64, 16), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    if glow:
        for y in range(16):
            a = int(200 * math.exp(-((y - 7.5) / 4.5) ** 2))
            draw.line([(0, y), (63, y)], fill=(255, 250, 220, a))
        return image
    for y in range(2, 14):
        t = abs(y - 6.5) / 6.0
        v = int(250 - 150 * t * t)
        draw.line([(0, y), (63, y)], fill=(v, v, v, 255))
    for x in range(-16, 64, 8):
        draw.line([(x, 13), (x + 10, 2)], fill=(120, 120, 120, 255), width=1)
    draw.line([(0, 2), (63, 2)], fill=(60, 60, 60, 255))
    draw.line([(0, 13), (63, 13)], fill=(40, 40, 40, 255))
    return image


def fuse_box_shut():
    """The fuse box on the attic's wall (100 x 130): a grey steel box with a handle and a bolt sign."""
    image = Image.new("RGBA", (100, 130), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle((6, 8, 99, 129), fill=(0, 0, 0, 100))
    draw.rectangle((0, 0, 93, 123), fill=(120, 126, 128, 255), outline=OUTLINE, width=3)
    for y in range(4, 120):
        t = (y - 4) / 116
        draw.line([(4, y), (89, y)], fill=shade((150, 156, 158), 1.15 - 0.4 * t))
    draw.rectangle((0, 0, 93, 123), outline=OUTLINE, width=3)
    draw.rectangle((10, 10, 83, 113), outline=(70, 74, 76, 255), width=2)
    draw.rounded_rectangle((72, 50, 82, 74), radius=4, fill=(60, 60, 62, 255), outline=OUTLINE)
    draw.polygon([(30, 28), (50, 28), (40, 46), (54, 46), (30, 82), (38, 54), (26, 54)], fill=(240, 200, 30, 255),
                 outline=OUTLINE)
    return image


BOARD_W, BOARD_H = 320, 400


def fuse_board():
    """The fuse box open as a close-up (320 x 400): its steel door swung back, a black slate panel of two
    columns and three rows of brass-rimmed sockets, and the lamp's fuse label at its foot."""
    image = Image.new("RGBA", (BOARD_W, BOARD_H), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle((10, 12, BOARD_W - 1, BOARD_H - 1), fill=(0, 0, 0, 120))
    draw.rectangle((0, 0, BOARD_W - 10, BOARD_H - 12), fill=(132, 138, 140, 255), outline=OUTLINE, width=4)
    for y in range(4, BOARD_H - 16):
        t = (y - 4) / (BOARD_H - 20)
        draw.line([(4, y), (BOARD_W - 14, y)], fill=shade((150, 156, 158), 1.1 - 0.35 * t))
    draw.rectangle((0, 0, BOARD_W - 10, BOARD_H - 12), outline=OUTLINE, width=4)
    # The slate panel behind the sockets.
    draw.rectangle((20, 30, 290, 340), fill=(36, 38, 42, 255), outline=OUTLINE, width=3)
    for y in range(33, 338, 3):
        draw.line([(23, y), (287, y)], fill=(42, 44, 50, 255))
    # Socket rims, one a cell of 120 x 100, the symbol sits left of each rim's centre.
    for row in range(3):
        for column in range(2):
            x = 35 + column * 120
            y = 35 + row * 100
            draw.rounded_rectangle((x + 4, y + 8, x + 116, y + 92), radius=12, fill=(54, 56, 62, 255),
                                   outline=(170, 130, 60, 255), width=3)
            cx, cy = x + 92, y + 50
            draw.ellipse((cx - 16, cy - 16, cx + 16, cy + 16), fill=(20, 20, 22, 255), outline=(190, 150, 70, 255),
                         width=3)
    # Screws at the corners and the label at the foot.
    for sx, sy in ((12, 12), (BOARD_W - 24, 12), (12, BOARD_H - 26), (BOARD_W - 24, BOARD_H - 26)):
        draw.ellipse((sx - 5, sy - 5, sx + 5, sy + 5), fill=(90, 92, 94, 255), outline=OUTLINE)
        draw.line([(sx - 3, sy), (sx + 3, sy)], fill=OUTLINE)
    draw.rectangle((90, 352, 220, 378), fill=(226, 214, 182, 255), outline=OUTLINE, width=2)
    draw.polygon([(150, 356), (160, 356), (154, 366), (162, 366), (148, 376), (152, 368), (146, 368)],
                 fill=(200, 60, 40, 255))
    return image


def attic_dark():
    """The attic without its lamp (1024 x 768): near black, a little lighter by the ladder's hatch and the
    fuse box beside it, where light comes up from the study."""
    image = Image.new("RGBA", (1024, 768), (8, 8, 14, 238))
    glow = Image.new("L", (1024, 768), 0)
    draw = ImageDraw.Draw(glow)
    draw.ellipse((-40, 40, 360, 460), fill=110)
    draw.ellipse((380, 560, 640, 760), fill=90)
    glow = glow.filter(ImageFilter.GaussianBlur(60))
    alpha = Image.new("L", (1024, 768), 238)
    alpha = Image.eval(Image.merge("L", [alpha]), lambda v: v)
    alpha.paste(Image.eval(glow, lambda v: 238 - v), (0, 0))
    image.putalpha(alpha)
    return image


def attic_lamp(lit):
    """The lamp hanging from the attic's roof beam (120 x 170): its flex, a tin shade and a bulb, dull or
    lit with a warm glow round it."""
    image = Image.new("RGBA", (120, 170), (0, 0, 0, 0))
    if lit:
        halo = Image.new("RGBA", (120, 170), (0, 0, 0, 0))
        hd = ImageDraw.Draw(halo)
        hd.ellipse((6, 56, 114, 166), fill=(255, 220, 130, 150))
        image = Image.alpha_composite(image, halo.filter(ImageFilter.GaussianBlur(14)))
    draw = ImageDraw.Draw(image)
    draw.line([(60, 0), (60, 70)], fill=(30, 30, 30, 255), width=3)
    draw.polygon([(30, 104), (90, 104), (72, 72), (48, 72)], fill=(70, 90, 80, 255), outline=OUTLINE)
    draw.line([(50, 76), (36, 102)], fill=(120, 150, 130, 255), width=3)
    bulb = (255, 236, 160) if lit else (150, 146, 130)
    draw.ellipse((46, 96, 74, 126), fill=bulb + (255,), outline=OUTLINE, width=2)
    draw.ellipse((52, 102, 58, 110), fill=(255, 255, 235, 255) if lit else (190, 186, 170, 255))
    return image


def switchboard_box():
    """The telephone switchboard on the clock room's wall (150 x 140): a walnut box with two brass bells on
    top, its crank at the side and an earpiece on its hook."""
    image = Image.new("RGBA", (150, 140), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle((12, 34, 149, 139), fill=(0, 0, 0, 100))
    wood = (110, 66, 36)
    draw.rounded_rectangle((6, 28, 140, 132), radius=8, fill=wood + (255,), outline=OUTLINE, width=3)
    for y in range(32, 128):
        t = (y - 32) / 96
        draw.line([(10, y), (136, y)], fill=shade(wood, 1.2 - 0.4 * t))
    draw.rounded_rectangle((6, 28, 140, 132), radius=8, outline=OUTLINE, width=3)
    # Six jack holes in two rows on its face.
    for row in range(2):
        for column in range(3):
            cx, cy = 36 + column * 36, 70 + row * 32
            draw.ellipse((cx - 8, cy - 8, cx + 8, cy + 8), fill=(20, 16, 12, 255), outline=(196, 156, 70, 255), width=2)
    for cx in (46, 100):
        disc(draw, (cx - 18, 2, cx + 18, 36), (200, 160, 60))
    draw.line([(140, 80), (148, 80)], fill=OUTLINE, width=4)
    draw.ellipse((142, 90, 150, 98), fill=(60, 40, 20, 255))
    return image


SWITCH_W, SWITCH_H = 500, 380


def switchboard_open():
    """The switchboard's close-up (500 x 380): a walnut panel with two columns of three brass jack
    rims, each labelled with its symbol below, and the operator's bell at the top."""
    image = Image.new("RGBA", (SWITCH_W, SWITCH_H), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle((10, 12, SWITCH_W - 1, SWITCH_H - 1), fill=(0, 0, 0, 120))
    wood = (104, 62, 34)
    draw.rounded_rectangle((0, 0, SWITCH_W - 10, SWITCH_H - 12), radius=14, fill=wood + (255,), outline=OUTLINE, width=4)
    for y in range(6, SWITCH_H - 18):
        t = (y - 6) / (SWITCH_H - 24)
        draw.line([(6, y), (SWITCH_W - 16, y)], fill=shade(wood, 1.15 - 0.35 * t))
    draw.rounded_rectangle((0, 0, SWITCH_W - 10, SWITCH_H - 12), radius=14, outline=OUTLINE, width=4)
    draw.rectangle((40, 40, SWITCH_W - 50, SWITCH_H - 52), fill=(40, 28, 18, 255), outline=(180, 140, 60, 255), width=3)
    disc(draw, (SWITCH_W // 2 - 24, 6, SWITCH_W // 2 + 16, 46), (210, 170, 60))
    return image


def jack(name):
    """One jack socket of the switchboard (64 x 64): a brass rim round its hole, the pair's symbol on a small
    enamel label at its side."""
    image = Image.new("RGBA", (64, 64), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    disc(draw, (2, 2, 60, 60), (190, 150, 64))
    draw.ellipse((14, 14, 48, 48), fill=(18, 14, 10, 255), outline=OUTLINE, width=2)
    label = symbol(name).resize((28, 28), Image.LANCZOS)
    image.alpha_composite(label, (36, 36))
    return image


def write_art(folder):
    pictures = {
        "attic_fuse_box.png": fuse_box_shut(),
        "attic_fuse_board.png": fuse_board(),
        "attic_dark.png": attic_dark(),
        "attic_lamp_dark.png": attic_lamp(False),
        "attic_lamp_lit.png": attic_lamp(True),
        "cable_cord.png": cord(),
        "cable_cord_glow.png": cord(True),
        # The plugs' own drawable has this texture; nothing draws its geometry yet.
        "pm_cord.png": cord(True).resize((16, 4)),
    }
    for name in ("sun", "moon", "star", "leaf", "drop", "bolt"):
        pictures["cable_%s.png" % name] = symbol(name)
    pictures["clock_switchboard.png"] = switchboard_box()
    pictures["clock_switchboard_open.png"] = switchboard_open()
    for name in ("sun", "moon", "star"):
        pictures["clock_jack_%s.png" % name] = jack(name)
    for name, colour in CABLE_COLOURS.items():
        pictures["cable_plug_%s.png" % name] = plug(colour)
    for name, image in pictures.items():
        image.save(os.path.join(folder, name), optimize=True)
