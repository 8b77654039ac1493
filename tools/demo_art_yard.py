"""The chapter I harbour's moorings and the keeper's cottage's dice cupboard: the harbourmaster's slate on the
quay, its close-up of the basin's three berths (the ferry's in the middle) and the two fishing boats seen from
above; the wall cupboard with its brass "5" plaque, the six faces of its two dice and the crank it keeps; the
courtyard well's roller end, bare and with the crank fitted. Called
by make-demo-art.py; run alone it writes only these pictures."""

import math
import os

from PIL import Image

from demo_art_common import gradient
from demo_art_courtyard import font, rgba, scaled, shaded_ball, shaded_box

# The close-up's berths, in its own frame: west, the ferry's, east (the harbour's XML puts harbours there).
BERTHS = {"west": (88, 110), "ferry": (220, 240), "east": (352, 110)}


def bollard(draw, x, y):
    shaded_ball(draw, (x - 9, y - 9, x + 9, y + 9), (70, 70, 76), (20, 20, 24))


def moorings_closeup():
    image, draw = rgba(440, 330)
    shaded_box(draw, (0, 0, 439, 329), (92, 70, 46), (40, 26, 12), radius=14, bevel=6)
    gradient(draw, (14, 14, 426, 272), (46, 92, 140), (26, 58, 100))
    # Little waves on the basin.
    for row in range(6):
        for col in range(8):
            x = 30 + col * 50 + (row % 2) * 25
            y = 30 + row * 38
            draw.arc((x, y, x + 22, y + 10), 200, 340, fill=(120, 170, 215), width=2)
    # The quay along the bottom, its stones shaded.
    for col in range(9):
        shaded_box(draw, (14 + col * 46, 272, 58 + col * 46, 316), (128, 120, 110), (60, 56, 50), bevel=3)
    # The lanes the boats may take, dotted between every two berths.
    names = list(BERTHS)
    for i in range(3):
        for j in range(i + 1, 3):
            (ax, ay), (bx, by) = BERTHS[names[i]], BERTHS[names[j]]
            steps = int(math.hypot(bx - ax, by - ay) / 14)
            for k in range(2, steps - 1):
                t = k / steps
                px, py = ax + (bx - ax) * t, ay + (by - ay) * t
                draw.ellipse((px - 3, py - 3, px + 3, py + 3), fill=(230, 230, 210))
    # Each berth: a wooden jetty with two bollards and a painted mark, red, blue, and the ferry's gold.
    marks = {"west": (200, 50, 40), "ferry": (230, 190, 60), "east": (50, 90, 200)}
    for name, (x, y) in BERTHS.items():
        shaded_box(draw, (x - 50, y - 28, x + 50, y + 28), (150, 110, 66), (60, 36, 16), radius=6, bevel=4)
        for px in range(int(x) - 44, int(x) + 44, 16):
            draw.line([(px, y - 24), (px, y + 24)], fill=(120, 84, 46), width=2)
        bollard(draw, x - 40, y - 18)
        bollard(draw, x + 40, y - 18)
        draw.rectangle((x - 10, y + 16, x + 10, y + 26), fill=marks[name], outline=(30, 20, 10))
    f = font(16)
    x, y = BERTHS["ferry"]
    draw.text((x + 1, y - 39), "FERRY", font=f, fill=(0, 0, 0), anchor="mm")
    draw.text((x, y - 40), "FERRY", font=f, fill=(250, 220, 120), anchor="mm")
    return image


def ship(colour):
    image, draw = rgba(84, 48)
    draw.ellipse((6, 10, 82, 46), fill=(0, 0, 0, 70))
    hull = [(4, 24), (18, 6), (66, 6), (80, 24), (66, 42), (18, 42)]
    draw.polygon(hull, fill=scaled(colour, 0.7), outline=scaled(colour, 0.3))
    draw.polygon([(10, 24), (21, 11), (63, 11), (74, 24), (63, 37), (21, 37)], fill=colour)
    draw.line([(21, 11), (63, 11)], fill=scaled(colour, 1.5), width=2)
    # The deck: planks and a little cabin.
    for x in range(26, 62, 8):
        draw.line([(x, 14), (x, 34)], fill=scaled(colour, 0.85), width=1)
    shaded_box(draw, (34, 16, 54, 32), (200, 180, 140), (70, 50, 30), radius=3, bevel=2)
    draw.ellipse((66, 20, 74, 28), fill=(240, 240, 230), outline=(40, 40, 40))
    return image


def moorings_board():
    image, draw = rgba(84, 110)
    draw.rectangle((38, 60, 46, 110), fill=(96, 64, 34), outline=(40, 24, 10))
    shaded_box(draw, (2, 2, 82, 66), (52, 56, 60), (20, 20, 22), radius=6, bevel=4)
    draw.rectangle((6, 6, 78, 62), outline=(140, 100, 60), width=3)
    for (x, y), colour in zip(((22, 24), (42, 48), (62, 24)), ((200, 60, 50), (230, 190, 60), (70, 110, 210))):
        draw.line([(x - 8, y), (x + 8, y)], fill=(230, 230, 220), width=3)
        draw.ellipse((x - 3, y + 3, x + 3, y + 9), fill=colour)
    for a, b in (((22, 24), (42, 48)), ((42, 48), (62, 24)), ((22, 24), (62, 24))):
        draw.line([a, b], fill=(180, 180, 170), width=1)
    return image


# ---- The cottage's cupboard --------------------------------------------------------------------------------

def cupboard(open_):
    image, draw = rgba(100, 300)
    shaded_box(draw, (0, 0, 99, 299), (120, 78, 40), (50, 30, 12), radius=6, bevel=5)
    inner = (10, 10, 89, 289)
    if open_:
        draw.rectangle(inner, fill=(52, 34, 18), outline=(30, 18, 8), width=2)
        for y in (120, 210):
            shaded_box(draw, (12, y, 87, y + 10), (140, 96, 52), (60, 36, 16), bevel=2)
        # The door swung to the left, seen edge on.
        draw.polygon([(0, 4), (10, 14), (10, 286), (0, 296)], fill=(150, 100, 54), outline=(50, 30, 12))
    else:
        shaded_box(draw, inner, (140, 94, 50), (60, 36, 16), radius=4, bevel=3)
        draw.rectangle((18, 180, 81, 276), outline=(96, 62, 30), width=3)
        shaded_ball(draw, (74, 150, 86, 162), (210, 170, 80), (80, 60, 20))
    return image


def plaque(lit):
    image, draw = rgba(76, 50)
    brass = (236, 200, 96) if lit else (150, 124, 70)
    shaded_box(draw, (2, 2, 74, 48), brass, scaled(brass, 0.35), radius=8, bevel=4)
    f = font(32)
    draw.text((39, 27), "5", font=f, fill=scaled(brass, 0.3), anchor="mm")
    draw.text((38, 25), "5", font=f, fill=(255, 250, 220) if lit else scaled(brass, 0.6), anchor="mm")
    if lit:
        for x, y in ((8, 8), (68, 8), (8, 42), (68, 42)):
            draw.ellipse((x - 2, y - 2, x + 2, y + 2), fill=(255, 255, 240))
    return image


PIPS = {1: [(0, 0)], 2: [(-1, -1), (1, 1)], 3: [(-1, -1), (0, 0), (1, 1)], 4: [(-1, -1), (1, -1), (-1, 1), (1, 1)],
        5: [(-1, -1), (1, -1), (0, 0), (-1, 1), (1, 1)], 6: [(-1, -1), (1, -1), (-1, 0), (1, 0), (-1, 1), (1, 1)]}


def die(face):
    image, draw = rgba(44, 44)
    shaded_box(draw, (1, 1, 43, 43), (236, 228, 208), (70, 60, 50), radius=8, bevel=3)
    for dx, dy in PIPS[face]:
        cx, cy = 22 + dx * 10, 22 + dy * 10
        draw.ellipse((cx - 4, cy - 4, cx + 4, cy + 4), fill=(40, 30, 30))
        draw.ellipse((cx - 3, cy - 3, cx - 1, cy - 1), fill=(110, 100, 100))
    return image


def crank():
    """Drawn at 64 and shown at 96 by 84, the size the presentation panel shows it (its name below)."""
    image, draw = rgba(64, 64)
    iron = (96, 98, 104)
    draw.line([(12, 50), (44, 18)], fill=scaled(iron, 0.5), width=9)
    draw.line([(12, 50), (44, 18)], fill=iron, width=6)
    draw.line([(44, 18), (56, 30)], fill=iron, width=6)
    shaded_box(draw, (48, 26, 62, 60), (150, 96, 50), (60, 36, 16), radius=5, bevel=2)
    shaded_ball(draw, (4, 42, 20, 58), iron, scaled(iron, 0.4))
    draw.rectangle((8, 46, 16, 54), fill=(30, 30, 34))
    return image.resize((96, 84), Image.LANCZOS)


# ---- The courtyard's well -------------------------------------------------------------------------------

def windlass_end(with_crank):
    """The end of the well's roller on the frame's right post: an iron cap with a square socket, and the crank
    fitted in it once it is found."""
    image, draw = rgba(70, 70)
    shaded_ball(draw, (17, 17, 53, 53), (104, 106, 112), (30, 30, 34))
    draw.rectangle((29, 29, 41, 41), fill=(24, 24, 28))
    if with_crank:
        iron = (96, 98, 104)
        draw.line([(35, 35), (60, 12)], fill=scaled(iron, 0.5), width=9)
        draw.line([(35, 35), (60, 12)], fill=iron, width=6)
        shaded_box(draw, (54, 2, 68, 22), (150, 96, 50), (60, 36, 16), radius=5, bevel=2)
        shaded_ball(draw, (27, 27, 43, 43), iron, scaled(iron, 0.4))
    return image


YARD_PICTURES = {
    "courtyard_windlass_socket.png": lambda: windlass_end(False),
    "courtyard_windlass_crank.png": lambda: windlass_end(True),
    "harbour_moorings_closeup.png": moorings_closeup,
    "harbour_moorings_board.png": moorings_board,
    "harbour_ship_red.png": lambda: ship((196, 62, 48)),
    "harbour_ship_blue.png": lambda: ship((58, 96, 196)),
    "cottage_cupboard_shut.png": lambda: cupboard(False),
    "cottage_cupboard_open.png": lambda: cupboard(True),
    "cottage_plaque_dull.png": lambda: plaque(False),
    "cottage_plaque_lit.png": lambda: plaque(True),
    "cottage_crank.png": crank,
}
YARD_PICTURES.update({"cottage_die_%d.png" % face: (lambda f=face: die(f)) for face in range(1, 7)})


def write_art(folder):
    for name, draw in YARD_PICTURES.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)


if __name__ == "__main__":
    import sys
    write_art(sys.argv[1] if len(sys.argv) > 1 else
              os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "demo", "Game"))
