"""The courtyard gate's bolt board: the flagstones before the gate seen from above, with the worn groove the
counterweight stone slides along, the iron turntable it is turned on and the bolt's socket it must sit in, and
the stone itself with its carved arrow. Called by make-demo-art.py by one line."""

import math
import os

from demo_art_courtyard import rgba, scaled, shaded_ball, shaded_box

OUTLINE = (34, 30, 26)
GROOVE = (58, 50, 42)
# The board's points (courtyard.xml): the groove from the start by the wall to the turntable's left side, and
# from its top side on to the socket; the turntable's hub.
POINTS_IN = [(60, 320), (160, 320), (240, 320)]
POINTS_OUT = [(300, 260), (300, 160), (400, 160), (400, 70)]
HUB = (300, 320)


def floor():
    """480 x 400: a frame of dressed stone round square flagstones, the groove cut between the points, the
    turntable's round pit and the socket marked with an arrow pointing up."""
    image, draw = rgba(480, 400)
    shaded_box(draw, (0, 0, 479, 399), (132, 124, 110), OUTLINE, radius=10, bevel=5)
    for row in range(5):
        for column in range(6):
            left, top = 16 + column * 75, 16 + row * 74
            tone = 0.9 + 0.12 * (((row * 7 + column * 3) % 5) / 4)
            shaded_box(draw, (left, top, left + 73, top + 72), scaled((150, 142, 126), tone), (90, 84, 74), bevel=2)
    for points in (POINTS_IN, POINTS_OUT):
        draw.line(points, fill=GROOVE, width=30, joint="curve")
        draw.line(points, fill=scaled(GROOVE, 1.5), width=4, joint="curve")
    x, y = HUB
    draw.ellipse((x - 80, y - 80, x + 80, y + 80), fill=(40, 36, 32), outline=OUTLINE, width=3)
    # The socket: an iron plate with the arrow the stone's carving must match.
    sx, sy = POINTS_OUT[-1]
    shaded_box(draw, (sx - 34, sy - 34, sx + 34, sy + 34), (96, 98, 106), OUTLINE, radius=4)
    draw.polygon([(sx, sy - 22), (sx + 14, sy - 4), (sx + 5, sy - 4), (sx + 5, sy + 20), (sx - 5, sy + 20),
                  (sx - 5, sy - 4), (sx - 14, sy - 4)], fill=(220, 200, 120), outline=OUTLINE)
    return image


def turntable():
    """150 x 150: an iron disc with rivets and one groove from the hub to its rim, pointing up at rest."""
    image, draw = rgba(150, 150)
    shaded_ball(draw, (2, 2, 147, 147), (92, 94, 102), OUTLINE)
    draw.ellipse((14, 14, 135, 135), outline=(60, 62, 70), width=2)
    draw.rectangle((60, 0, 89, 80), fill=GROOVE, outline=OUTLINE)
    draw.line([(64, 4), (64, 76)], fill=scaled(GROOVE, 1.5), width=2)
    for k in range(8):
        a = k * math.pi / 4 + math.pi / 8
        x, y = 75 + 62 * math.sin(a), 75 - 62 * math.cos(a)
        shaded_ball(draw, (x - 4, y - 4, x + 4, y + 4), (150, 150, 160), OUTLINE)
    shaded_ball(draw, (63, 63, 87, 87), (170, 140, 70), OUTLINE)
    return image


def weight():
    """56 x 56: the counterweight, a squared stone with an arrow carved in it pointing left."""
    image, draw = rgba(56, 56)
    shaded_box(draw, (2, 2, 53, 53), (176, 168, 150), OUTLINE, radius=5, bevel=4)
    draw.polygon([(10, 28), (26, 14), (26, 23), (44, 23), (44, 33), (26, 33), (26, 42)],
                 fill=(92, 84, 70), outline=(60, 54, 44))
    draw.line([(27, 24), (43, 24)], fill=(210, 204, 190))
    return image


def write_art(folder):
    for name, draw in (("courtyard_bolt_floor.png", floor), ("courtyard_bolt_turntable.png", turntable),
                       ("courtyard_bolt_weight.png", weight)):
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)


if __name__ == "__main__":
    import sys
    write_art(sys.argv[1] if len(sys.argv) > 1 else
              os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "demo", "Game"))
