"""The boathouse's fair claw machine in the lit corner: the cabinet standing by the water door, its close-up
(a glass case over a slanted floor of prizes, the chute at the front left, the control panel with its stick
and its red button), the claw, the stick and its knob, the prizes and the fair token it pays out. Called by
make-demo-art.py."""

import os

from PIL import Image, ImageDraw

from demo_art_courtyard import font, rgba, scaled, shaded_ball, shaded_box

CABINET = (40, 92, 170)
CABINET_EDGE = (12, 26, 60)
GLASS = (34, 46, 62)
BRASS = (214, 170, 70)
BRASS_EDGE = (90, 60, 20)


def star(draw, cx, cy, r, fill, outline):
    """A five-pointed star stamped round (cx, cy)."""
    import math
    points = []
    for k in range(10):
        radius = r if k % 2 == 0 else r * 0.45
        angle = -math.pi / 2 + k * math.pi / 5
        points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    draw.polygon(points, fill=fill, outline=outline)


def claw_token(size=36):
    """The claw machine's own token: brass, a milled rim and a star stamped in it (the range's has an anchor)."""
    image, draw = rgba(size, size)
    shaded_ball(draw, (1, 1, size - 2, size - 2), BRASS, BRASS_EDGE)
    c = size / 2
    draw.ellipse((c - size * 0.34, c - size * 0.34, c + size * 0.34, c + size * 0.34), outline=(140, 100, 30),
                 width=2)
    star(draw, c, c + 1, size * 0.24, (176, 128, 40), (110, 76, 20))
    return image


def presented_token():
    """The token as the presentation panel shows it as it is found (96 x 88, the coin 88 across)."""
    image, _ = rgba(96, 88)
    image.alpha_composite(claw_token(88), (4, 0))
    return image


def machine():
    """The cabinet in the room (116 x 236): a blue fairground case, its lit glass, the prize flap below."""
    image, draw = rgba(116, 236)
    shaded_box(draw, (4, 0, 111, 235), CABINET, CABINET_EDGE, radius=8, bevel=4)
    # The marquee with its bulbs.
    shaded_box(draw, (10, 6, 105, 34), (240, 220, 160), (80, 60, 30), radius=6, bevel=2)
    draw.text((58, 20), "CLAW", font=font(16), fill=(170, 40, 40), anchor="mm")
    for k in range(6):
        draw.ellipse((13 + k * 16, 36, 19 + k * 16, 42), fill=(255, 230, 120), outline=(120, 90, 20))
    # The glass case: the claw on its rail over a heap of prizes.
    draw.rectangle((14, 46, 101, 140), fill=GLASS, outline=(14, 18, 24), width=3)
    draw.line([(18, 54), (97, 54)], fill=(170, 170, 180), width=3)
    draw.line([(58, 54), (58, 80)], fill=(190, 190, 200), width=1)
    draw.polygon([(50, 80), (66, 80), (70, 92), (62, 86), (54, 86), (46, 92)], fill=(200, 200, 210),
                 outline=(60, 60, 70))
    for x, y, colour in ((30, 124, (200, 60, 60)), (50, 128, (240, 200, 60)), (72, 122, (90, 170, 90)),
                         (88, 128, (220, 140, 180))):
        shaded_ball(draw, (x - 9, y - 9, x + 9, y + 9), colour, scaled(colour, 0.4))
    shaded_ball(draw, (58, 110, 70, 122), BRASS, BRASS_EDGE)
    draw.line([(20, 60), (34, 132)], fill=(110, 130, 160), width=2)
    # The control panel: the stick and the button.
    shaded_box(draw, (10, 146, 105, 176), (60, 60, 70), (20, 20, 24), radius=4, bevel=2)
    draw.line([(36, 166), (36, 152)], fill=(40, 40, 40), width=3)
    shaded_ball(draw, (30, 146, 42, 158), (210, 40, 40), (80, 10, 10))
    shaded_ball(draw, (68, 152, 84, 168), (220, 50, 50), (80, 10, 10))
    # The prize flap and the coin slot.
    shaded_box(draw, (20, 186, 70, 222), (60, 60, 66), (20, 20, 24), radius=4, bevel=3)
    draw.rectangle((26, 192, 64, 216), fill=(22, 22, 26))
    draw.rectangle((86, 190, 92, 206), fill=(20, 20, 24), outline=(200, 180, 120))
    return image


def close_up():
    """The close-up (400 x 500): the case's glass over a floor slanting away (far edge 40..240 at 110, near
    0..280 at 270, from the grid's corner at 60, 110), the chute at the front left, the panel below."""
    image, draw = rgba(400, 500)
    shaded_box(draw, (0, 0, 399, 499), CABINET, CABINET_EDGE, radius=16, bevel=6)
    shaded_box(draw, (70, 12, 330, 48), (240, 220, 160), (80, 60, 30), radius=8, bevel=3)
    draw.text((200, 30), "FAIR CLAW", font=font(22), fill=(170, 40, 40), anchor="mm")
    # The glass case: the back wall, the slanting floor, the rail the claw hangs from.
    draw.rectangle((30, 58, 370, 300), fill=GLASS, outline=(14, 18, 24), width=4)
    floor = [(100 - 20, 100), (300 + 20, 100), (370, 292), (30, 292)]
    draw.polygon(floor, fill=(96, 70, 120), outline=(40, 26, 50))
    for k in range(1, 6):
        t = k / 6
        y = 100 + (292 - 100) * t
        draw.line([(80 - 50 * t, y), (320 + 50 * t, y)], fill=(80, 58, 100), width=1)
    for k in range(1, 6):
        top = 80 + 240 * k / 6
        bottom = 30 + 340 * k / 6
        draw.line([(top, 100), (bottom, 292)], fill=(80, 58, 100), width=1)
    draw.rectangle((34, 62, 366, 72), fill=(150, 150, 160), outline=(60, 60, 70))
    # The chute at the front left, under the claw's start: a hole with a chequered rim.
    draw.rectangle((34, 240, 106, 292), fill=(14, 14, 18), outline=(230, 210, 90), width=3)
    for k in range(6):
        colour = (230, 210, 90) if k % 2 == 0 else (30, 30, 30)
        draw.rectangle((36 + k * 12, 236, 47 + k * 12, 242), fill=colour)
    draw.text((70, 270), "PRIZE", font=font(12), fill=(230, 210, 90), anchor="mm")
    # A glint across the glass.
    draw.line([(50, 80), (110, 290)], fill=(120, 140, 170), width=2)
    draw.line([(62, 80), (122, 290)], fill=(90, 110, 140), width=1)
    # The control panel: the stick's plate at the left, the button's ring at the right, the coin slot.
    shaded_box(draw, (30, 312, 370, 482), (70, 70, 80), (20, 20, 24), radius=10, bevel=4)
    draw.ellipse((78, 330, 198, 450), fill=(40, 40, 46), outline=(150, 150, 160), width=3)
    for dx, dy in ((0, -50), (0, 50), (-50, 0), (50, 0)):
        cx, cy = 138 + dx, 390 + dy
        draw.ellipse((cx - 3, cy - 3, cx + 3, cy + 3), fill=(230, 210, 90))
    draw.ellipse((236, 336, 324, 424), fill=(40, 40, 46), outline=(150, 150, 160), width=3)
    draw.text((280, 440), "GRAB", font=font(14), fill=(240, 220, 160), anchor="mm")
    draw.rectangle((340, 350, 348, 380), fill=(20, 20, 24), outline=(200, 180, 120))
    return image


def claw():
    """The claw (64 x 90), its cable fading upwards, its three prongs open; its grip at (32, 84)."""
    image, draw = rgba(64, 90)
    for y in range(0, 44):
        alpha = int(255 * min(1.0, y / 30.0))
        draw.line([(31, y), (33, y)], fill=(190, 190, 200, alpha))
    shaded_box(draw, (20, 42, 44, 58), (180, 180, 190), (50, 50, 60), radius=4, bevel=2)
    for side in (-1, 1):
        draw.line([(32 + side * 8, 56), (32 + side * 22, 72), (32 + side * 14, 86)], fill=(60, 60, 70), width=6)
        draw.line([(32 + side * 8, 56), (32 + side * 22, 72), (32 + side * 14, 86)], fill=(200, 200, 210),
                  width=3)
    draw.line([(32, 58), (32, 88)], fill=(60, 60, 70), width=6)
    draw.line([(32, 58), (32, 88)], fill=(200, 200, 210), width=3)
    return image


def stick():
    """The stick's shaft (16 x 64): a steel rod, lit down its left side."""
    image, draw = rgba(16, 64)
    draw.rounded_rectangle((3, 0, 12, 63), radius=4, fill=(120, 120, 130), outline=(30, 30, 36), width=2)
    draw.line([(6, 3), (6, 60)], fill=(220, 220, 230), width=2)
    return image


def knob():
    """The stick's red ball knob (40 x 40)."""
    image, draw = rgba(40, 40)
    shaded_ball(draw, (1, 1, 38, 38), (210, 36, 36), (70, 8, 8))
    return image


def button(state):
    """The red GRAB button (64 x 64): up, lit under the pointer, pressed down."""
    image, draw = rgba(64, 64)
    colour = {"up": (200, 40, 40), "over": (240, 80, 70), "down": (150, 24, 24)}[state]
    draw.ellipse((2, 6, 61, 63), fill=(40, 10, 10))
    top = 8 if state == "down" else 2
    shaded_ball(draw, (4, top, 59, top + 52), colour, (70, 8, 8))
    return image


def prize(kind):
    """A prize on the floor (48 x 48): a teddy bear, a rubber duck or a striped ball."""
    image, draw = rgba(48, 48)
    if kind == "bear":
        brown = (160, 110, 60)
        for box in ((6, 4, 18, 16), (30, 4, 42, 16)):
            shaded_ball(draw, box, brown, (60, 36, 14))
        shaded_ball(draw, (10, 22, 38, 47), brown, (60, 36, 14))
        shaded_ball(draw, (10, 6, 38, 30), brown, (60, 36, 14))
        draw.ellipse((18, 14, 22, 18), fill=(20, 10, 0))
        draw.ellipse((26, 14, 30, 18), fill=(20, 10, 0))
        draw.ellipse((20, 20, 28, 26), fill=(230, 200, 160), outline=(60, 36, 14))
    elif kind == "duck":
        yellow = (246, 210, 50)
        shaded_ball(draw, (4, 20, 40, 46), yellow, (110, 80, 10))
        shaded_ball(draw, (20, 4, 42, 26), yellow, (110, 80, 10))
        draw.polygon([(40, 14), (47, 17), (40, 20)], fill=(240, 130, 30), outline=(110, 50, 10))
        draw.ellipse((31, 10, 35, 14), fill=(20, 20, 20))
    else:
        shaded_ball(draw, (4, 4, 44, 44), (60, 120, 210), (16, 30, 70))
        draw.arc((8, 14, 40, 34), 200, 340, fill=(250, 250, 250), width=4)
        draw.arc((8, 20, 40, 44), 200, 340, fill=(230, 60, 60), width=4)
    return image


PICTURES = {
    "boathouse_claw_machine.png": machine,
    "boathouse_claw_closeup.png": close_up,
    "boathouse_claw.png": claw,
    "boathouse_claw_stick.png": stick,
    "boathouse_claw_knob.png": knob,
    "boathouse_claw_token.png": claw_token,
    "boathouse_claw_token_small.png": lambda: claw_token(28),
    "boathouse_claw_token_large.png": presented_token,
    "boathouse_claw_bear.png": lambda: prize("bear"),
    "boathouse_claw_duck.png": lambda: prize("duck"),
    "boathouse_claw_ball.png": lambda: prize("ball"),
}
for _state in ("up", "over", "down"):
    PICTURES["boathouse_claw_button_%s.png" % _state] = (lambda s: lambda: button(s))(_state)


def write(folder):
    for name, draw in PICTURES.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)


if __name__ == "__main__":
    import sys
    write(sys.argv[1] if len(sys.argv) > 1 else
          os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "demo", "Game"))
