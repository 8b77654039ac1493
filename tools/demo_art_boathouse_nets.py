"""The boathouse's tangled nets in the water slip: the heap of net over the boat's bow, its close-up on the
wet boards (a ring of rope marking where the nets may be pulled), the net, its cork float and grandfather's
bottle, each tangled and pulled loose, the nets lying loose after, and the bottle with its note. Called by
make-demo-art.py."""

import math
import os

from PIL import Image, ImageDraw

from demo_art_courtyard import gradient, rgba, scaled, shaded_ball, shaded_box

NET = (150, 160, 120)
CORD = (70, 80, 56)


def mesh(draw, box, colour, step=10, width=2, seed=0):
    """A net's knotted mesh over a round patch: diagonal cords wobbling a little, a knot at each crossing."""
    left, top, right, bottom = box
    cx, cy = (left + right) / 2, (top + bottom) / 2
    rx, ry = (right - left) / 2, (bottom - top) / 2

    def inside(x, y):
        return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0

    for k in range(-int(rx * 2), int(rx * 2), step):
        for sign in (1, -1):
            points = []
            for t in range(0, int(ry * 2) + 1, 4):
                y = top + t
                x = cx + k + sign * (y - cy) + 2 * math.sin((t + seed + k) * 0.3)
                if inside(x, y):
                    points.append((x, y))
                elif len(points) > 1:
                    draw.line(points, fill=colour, width=width)
                    points = []
                else:
                    points = []
            if len(points) > 1:
                draw.line(points, fill=colour, width=width)


def heap():
    """The nets heaped over the boat's bow in the slip (140 x 100), a cork float and a bottle's neck in it."""
    image, draw = rgba(140, 100)
    draw.ellipse((4, 20, 136, 96), fill=scaled(NET, 0.55), outline=scaled(CORD, 0.6), width=2)
    mesh(draw, (8, 24, 132, 92), NET, step=9, seed=3)
    shaded_ball(draw, (88, 30, 112, 54), (200, 80, 40), (70, 24, 10))
    draw.rectangle((36, 34, 46, 58), fill=(60, 110, 70), outline=(20, 40, 24))
    mesh(draw, (20, 30, 70, 70), CORD, step=7, width=1, seed=5)
    return image


def heap_loose():
    """The nets pulled out and hung loose over the slip's edge (140 x 100)."""
    image, draw = rgba(140, 100)
    for k in range(5):
        draw.arc((6 + k * 24, 10, 46 + k * 24, 90), 20, 160, fill=NET, width=3)
    mesh(draw, (4, 40, 136, 96), NET, step=10, seed=7)
    return image


def closeup():
    """The close-up (400 x 400): wet boards, a ring of old rope marking the space the nets are pulled in."""
    image = Image.new("RGBA", (400, 400))
    draw = ImageDraw.Draw(image)
    gradient(draw, (0, 0, 400, 400), (120, 90, 60), (86, 62, 40))
    for y in range(0, 400, 40):
        draw.line([(0, y), (399, y)], fill=(60, 42, 26), width=3)
        for x in range(20 + (y // 40 % 2) * 60, 400, 120):
            draw.ellipse((x, y + 16, x + 6, y + 22), fill=(50, 40, 30))
    draw.ellipse((14, 14, 386, 386), outline=(150, 120, 70), width=8)
    draw.ellipse((14, 14, 386, 386), outline=(90, 70, 40), width=2)
    for a in range(0, 360, 12):
        r = math.radians(a)
        draw.line([(200 + 186 * math.cos(r), 200 + 186 * math.sin(r)),
                   (200 + 180 * math.cos(r + 0.1), 200 + 180 * math.sin(r + 0.1))], fill=(110, 86, 50), width=2)
    draw.rectangle((0, 0, 399, 399), outline=(40, 26, 12), width=4)
    return image


def net(tangled):
    """The net itself (120 x 120): balled up and knotted, or spread loose."""
    image, draw = rgba(120, 120)
    if tangled:
        draw.ellipse((6, 6, 114, 114), fill=scaled(NET, 0.5), outline=scaled(CORD, 0.5), width=3)
        mesh(draw, (10, 10, 110, 110), NET, step=8, width=3, seed=11)
        mesh(draw, (24, 24, 96, 96), CORD, step=6, width=2, seed=13)
    else:
        mesh(draw, (2, 2, 118, 118), NET, step=14, width=2, seed=17)
        draw.ellipse((2, 2, 118, 118), outline=scaled(NET, 0.8), width=2)
    return image


def strands(draw, size):
    for k in range(4):
        a = math.radians(30 + k * 80)
        draw.line([(size / 2 - 28 * math.cos(a), size / 2 - 28 * math.sin(a)),
                   (size / 2 + 28 * math.cos(a), size / 2 + 28 * math.sin(a))], fill=NET, width=3)


def cork_float(tangled):
    """The net's cork float (60 x 60), red and white, caught in strands of net while tangled."""
    image, draw = rgba(60, 60)
    shaded_ball(draw, (8, 8, 52, 52), (210, 70, 40), (70, 20, 10))
    draw.rectangle((8, 26, 52, 34), fill=(240, 236, 220))
    draw.ellipse((8, 8, 52, 52), outline=(70, 20, 10), width=2)
    if tangled:
        strands(draw, 60)
    return image


def bottle(tangled, size=60):
    """Grandfather's green bottle, a rolled note in it, corked (60 x 60); strands of net round it while tangled."""
    image, draw = rgba(size, size)
    draw.rounded_rectangle((6, 20, 42, 44), radius=10, fill=(60, 120, 80), outline=(20, 50, 30), width=2)
    draw.rectangle((42, 26, 54, 38), fill=(60, 120, 80), outline=(20, 50, 30), width=2)
    draw.rectangle((52, 27, 58, 37), fill=(180, 140, 90), outline=(90, 60, 30))
    draw.rectangle((14, 27, 36, 37), fill=(236, 226, 196), outline=(150, 130, 100))
    draw.line([(10, 24), (36, 24)], fill=(150, 210, 170), width=2)
    if tangled:
        strands(draw, size)
    return image


PICTURES = {
    "boathouse_nets_heap.png": heap,
    "boathouse_nets_loose.png": heap_loose,
    "boathouse_nets_closeup.png": closeup,
    "boathouse_net_tangled.png": lambda: net(True),
    "boathouse_net_loose.png": lambda: net(False),
    "boathouse_float_tangled.png": lambda: cork_float(True),
    "boathouse_float_loose.png": lambda: cork_float(False),
    "boathouse_bottle_tangled.png": lambda: bottle(True),
    "boathouse_bottle.png": lambda: bottle(False),
}


def write(folder):
    for name, draw in PICTURES.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)


if __name__ == "__main__":
    import sys
    write(sys.argv[1] if len(sys.argv) > 1 else
          os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "demo", "Game"))
