"""The bonus chapter's courtyard behind the keeper's cottage: the cobbled yard at dusk, the well with its lid of
two sliding stones, the sundial of two rings, the loose flagstone and the gate to the boathouse steps. Called by
make-demo-art.py; the boathouse's drawing uses the helpers here too."""

import math
import os

from PIL import Image, ImageDraw, ImageFont

from demo_art_common import gradient

FONT_FOLDER = "/usr/share/fonts/truetype/dejavu"


def font(size, bold=True):
    return ImageFont.truetype(os.path.join(FONT_FOLDER, "DejaVuSans-Bold.ttf" if bold else "DejaVuSans.ttf"), size)


def scaled(colour, factor):
    return tuple(max(0, min(255, int(c * factor))) for c in colour[:3]) + tuple(colour[3:])


def shaded_box(draw, box, colour, outline, radius=0, bevel=3):
    """A box lit from the top left: a light rim above and left, a dark rim below and right, a dark outline."""
    left, top, right, bottom = box
    draw.rounded_rectangle(box, radius=radius, fill=scaled(colour, 0.6))
    draw.rounded_rectangle((left, top, right - bevel, bottom - bevel), radius=radius, fill=scaled(colour, 1.35))
    draw.rounded_rectangle((left + bevel, top + bevel, right - bevel, bottom - bevel), radius=radius, fill=colour)
    draw.rounded_rectangle(box, radius=radius, outline=outline, width=2)


def shaded_ball(draw, box, colour, outline):
    """A ball or disc lit from the top left: rings darkening outwards, a highlight, an outline."""
    left, top, right, bottom = box
    steps = 8
    for k in range(steps):
        t = k / steps
        inset_l = (right - left) * t * 0.35
        inset_t = (bottom - top) * t * 0.35
        draw.ellipse((left + inset_l * 0.6, top + inset_t * 0.6, right - inset_l * 1.4, bottom - inset_t * 1.4),
                     fill=scaled(colour, 0.7 + 0.55 * t))
    w, h = right - left, bottom - top
    draw.ellipse((left + w * 0.25, top + h * 0.2, left + w * 0.42, top + h * 0.34), fill=scaled(colour, 1.8))
    draw.ellipse(box, outline=outline, width=2)


def title(draw, text):
    f = font(40)
    draw.text((514, 32), text, font=f, fill=(0, 0, 0), anchor="mm")
    draw.text((512, 30), text, font=f, fill=(240, 230, 200), anchor="mm")


def rgba(width, height):
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    return image, ImageDraw.Draw(image)


def cobbles(draw, box, colour, seed):
    left, top, right, bottom = box
    state = seed
    y = top
    row = 0
    while y < bottom:
        h = 22 + row * 2
        x = left - (row % 2) * 18
        while x < right:
            state = (state * 1103515245 + 12345) & 0x7FFFFFFF
            w = 34 + state % 20
            tone = 0.8 + (state >> 8) % 40 / 100.0
            draw.rounded_rectangle((x + 2, y + 2, x + w - 2, y + h - 2), radius=7, fill=scaled(colour, tone),
                                   outline=scaled(colour, 0.45), width=2)
            draw.line([(x + 6, y + 5), (x + w - 8, y + 5)], fill=scaled(colour, tone * 1.25), width=2)
            x += w
        y += h
        row += 1


# ---- The courtyard ------------------------------------------------------------------------------------------

WELL_LID = (130, 300, 220)
SUNDIAL = (580, 230, 240)


def courtyard_background():
    image = Image.new("RGB", (1024, 768))
    draw = ImageDraw.Draw(image)
    gradient(draw, (0, 0, 1024, 250), (60, 70, 120), (215, 140, 100))
    # The cottage's back wall and the lighthouse beyond it, the wall of the yard on both sides.
    draw.polygon([(820, 250), (860, 40), (900, 40), (940, 250)], fill=(225, 220, 205), outline=(90, 85, 80))
    for y in (70, 110):
        # A red band across the tapering tower: its edges at this height and 20 lower.
        edge = lambda h: 40 * (250 - h) / 210
        draw.polygon([(820 + edge(y), y), (940 - edge(y), y), (940 - edge(y + 20), y + 20),
                      (820 + edge(y + 20), y + 20)], fill=(190, 50, 45))
    draw.rectangle((852, 20, 908, 44), fill=(250, 230, 140), outline=(90, 80, 40), width=2)
    gradient(draw, (0, 150, 1024, 420), (150, 130, 110), (120, 100, 84))
    for y in range(150, 420, 28):
        off = 0 if (y // 28) % 2 else 30
        for x in range(-off, 1024, 60):
            draw.rectangle((x + 1, y + 1, x + 59, y + 27), outline=(96, 80, 66), width=2)
    draw.rectangle((0, 142, 1023, 152), fill=(80, 66, 54))
    # The cottage's back door on the left, a small window.
    shaded_box(draw, (30, 200, 120, 400), (110, 70, 40), (40, 24, 10), bevel=4)
    draw.ellipse((96, 296, 108, 308), fill=(210, 170, 60), outline=(90, 65, 15))
    shaded_box(draw, (200, 200, 300, 270), (90, 60, 40), (40, 24, 10), bevel=4)
    gradient(draw, (210, 210, 290, 260), (250, 200, 120), (200, 140, 80))
    draw.line([(250, 210), (250, 260)], fill=(90, 60, 40), width=5)
    # The yard: cobbles in the evening light.
    cobbles(draw, (0, 420, 1024, 768), (128, 118, 104), 7)
    gradient(draw, (0, 408, 1024, 424), (70, 60, 50), (100, 90, 78))
    # The well: a round stone drum under its lid, a roof on two posts.
    lx, ly, size = WELL_LID
    cx = lx + size // 2
    draw.rectangle((cx - 118, 130, cx - 106, 520), fill=(96, 60, 32), outline=(40, 24, 10), width=2)
    draw.rectangle((cx + 106, 130, cx + 118, 520), fill=(96, 60, 32), outline=(40, 24, 10), width=2)
    draw.polygon([(cx - 150, 150), (cx, 90), (cx + 150, 150)], fill=(140, 60, 40), outline=(60, 24, 14))
    draw.line([(cx - 110, 170), (cx + 110, 170)], fill=(80, 50, 26), width=8)
    draw.ellipse((cx - 14, 158, cx + 14, 184), fill=(120, 84, 44), outline=(50, 30, 12), width=2)
    draw.rounded_rectangle((cx - 126, 470, cx + 126, 600), radius=20, fill=(120, 112, 104), outline=(50, 46, 42),
                           width=3)
    for y in range(484, 600, 26):
        for x in range(cx - 120, cx + 120, 48):
            draw.rounded_rectangle((x + 2, y, x + 46, y + 22), radius=5, fill=(140, 132, 122),
                                   outline=(70, 64, 58), width=2)
    draw.ellipse((cx - 130, 430, cx + 130, 500), fill=(100, 94, 88), outline=(50, 46, 42), width=3)
    # The sundial's pedestal.
    sx, sy, ss = SUNDIAL
    scx = sx + ss // 2
    draw.polygon([(scx - 60, 700), (scx - 36, 470), (scx + 36, 470), (scx + 60, 700)], fill=(170, 164, 150),
                 outline=(70, 66, 60))
    draw.polygon([(scx + 10, 700), (scx + 20, 470), (scx + 36, 470), (scx + 60, 700)], fill=(140, 134, 122))
    draw.rectangle((scx - 80, 690, scx + 80, 712), fill=(150, 144, 132), outline=(70, 66, 60), width=2)
    # The flagstone, still in its place among the cobbles.
    draw.rounded_rectangle((262, 612, 398, 670), radius=6, fill=(150, 140, 122), outline=(60, 54, 46), width=3)
    draw.line([(270, 620), (390, 620)], fill=(180, 170, 150), width=2)
    # The archway to the boathouse steps on the right.
    draw.rectangle((830, 300, 1010, 600), fill=(110, 100, 90), outline=(50, 46, 42), width=3)
    draw.pieslice((850, 300, 990, 420), 180, 360, fill=(30, 34, 44))
    draw.rectangle((850, 360, 990, 590), fill=(30, 34, 44))
    for k in range(6):
        draw.rectangle((856, 400 + k * 32, 984, 412 + k * 32), fill=(70, 66, 64))
    title(draw, "The Courtyard")
    return image


def well_lid():
    lx, ly, size = WELL_LID
    image, draw = rgba(size, size)
    shaded_box(draw, (4, 4, size - 4, size - 4), (126, 84, 44), (46, 28, 12), radius=12, bevel=5)
    for x in range(30, size - 20, 32):
        draw.line([(x, 10), (x, size - 12)], fill=(104, 66, 34), width=2)
    # The grooves the stones slide in: the square's four sides between the sockets.
    for a, b in (((55, 55), (165, 55)), ((165, 55), (165, 165)), ((165, 165), (55, 165)), ((55, 165), (55, 55))):
        draw.line([a, b], fill=(60, 38, 18), width=16)
        draw.line([(a[0] + 2, a[1] + 2), (b[0] + 2, b[1] + 2)], fill=(90, 58, 28), width=6)
    for x, y in ((14, 14), (size - 24, 14), (14, size - 24), (size - 24, size - 24)):
        draw.ellipse((x, y, x + 10, y + 10), fill=(170, 170, 170), outline=(60, 60, 60))
    return image


def socket(colour):
    image, draw = rgba(60, 60)
    draw.ellipse((2, 2, 58, 58), fill=(50, 34, 18), outline=(30, 18, 8), width=2)
    ring = colour if colour else (150, 120, 80)
    draw.ellipse((6, 6, 54, 54), outline=ring, width=5)
    draw.ellipse((14, 14, 46, 46), fill=(36, 24, 12))
    return image


def stone(colour):
    image, draw = rgba(56, 56)
    draw.ellipse((4, 6, 54, 56), fill=(0, 0, 0, 90))
    shaded_ball(draw, (2, 2, 52, 52), colour, scaled(colour, 0.4))
    return image


def bucket():
    image, draw = rgba(84, 96)
    draw.arc((10, 0, 74, 50), 180, 360, fill=(80, 80, 86), width=4)
    draw.polygon([(6, 30), (78, 30), (68, 94), (16, 94)], fill=(120, 80, 40), outline=(50, 30, 12))
    for x in (22, 42, 62):
        draw.line([(x, 32), (x - 2 if x < 42 else x + 2 if x > 42 else x, 92)], fill=(96, 62, 30), width=2)
    for y in (40, 82):
        draw.line([(8, y), (76, y)], fill=(70, 70, 76), width=5)
    draw.ellipse((6, 24, 78, 38), fill=(40, 60, 80), outline=(50, 30, 12), width=2)
    return image


def gear(size=48, colour=(205, 165, 70)):
    image, draw = rgba(size, size)
    c = size / 2
    teeth = 10
    points = []
    for k in range(teeth * 2):
        angle = math.pi * k / teeth
        r = c - 2 if k % 2 == 0 else c - 8
        for d in (-0.12, 0.12):
            points.append((c + r * math.cos(angle + d), c + r * math.sin(angle + d)))
    draw.polygon(points, fill=colour, outline=scaled(colour, 0.4))
    draw.ellipse((c - c * 0.55, c - c * 0.55, c + c * 0.55, c + c * 0.55), fill=scaled(colour, 1.15),
                 outline=scaled(colour, 0.5), width=2)
    draw.ellipse((c - 5, c - 5, c + 5, c + 5), fill=(40, 30, 20))
    draw.arc((c - c * 0.45, c - c * 0.45, c + c * 0.45, c + c * 0.45), 200, 280, fill=(255, 235, 170), width=2)
    return image


def sundial_face():
    size = SUNDIAL[2]
    image, draw = rgba(size, size)
    c = size / 2
    draw.ellipse((2, 2, size - 2, size - 2), fill=(120, 124, 120), outline=(50, 52, 50), width=3)
    draw.ellipse((10, 10, size - 10, size - 10), fill=(160, 164, 156))
    # Grooves between the rings and the engraved mark of the flagstone's way.
    for r in (112, 70, 36):
        draw.ellipse((c - r, c - r, c + r, c + r), outline=(80, 82, 78), width=3)
    angle = flagstone_angle()
    x, y = c + 116 * math.cos(angle), c + 116 * math.sin(angle)
    draw.ellipse((x - 6, y - 6, x + 6, y + 6), fill=(200, 160, 60), outline=(80, 60, 20))
    return image


def flagstone_angle():
    """The direction from the dial's centre to the loose flagstone, on the screen."""
    sx, sy, ss = SUNDIAL
    return math.atan2(638 - (sy + ss / 2), 330 - (sx + ss / 2))


def ring(size, inner, outer, hand, stone_band):
    image, draw = rgba(size, size)
    c = size / 2
    if stone_band:
        draw.ellipse((c - outer, c - outer, c + outer, c + outer), fill=(176, 170, 158), outline=(70, 66, 60), width=2)
        draw.ellipse((c - inner, c - inner, c + inner, c + inner), fill=(0, 0, 0, 0), outline=(70, 66, 60), width=2)
        # Hour strokes every eighth of a turn: the band looks the same at every notch it turns to.
        for k in range(8):
            a = math.pi * k / 4 + math.pi / 8
            draw.line([(c + (inner + 4) * math.cos(a), c + (inner + 4) * math.sin(a)),
                       (c + (outer - 4) * math.cos(a), c + (outer - 4) * math.sin(a))], fill=(96, 92, 84), width=3)
    a = flagstone_angle()
    colour = (235, 190, 60) if hand == "sun" else (60, 100, 200)
    tip = outer - 2 if hand == "sun" else outer - 10
    base = inner + 4
    width = 0.16 if hand == "sun" else 0.12
    points = [(c + tip * math.cos(a), c + tip * math.sin(a)),
              (c + base * math.cos(a + width * 2), c + base * math.sin(a + width * 2)),
              (c + base * math.cos(a - width * 2), c + base * math.sin(a - width * 2))]
    draw.polygon(points, fill=colour, outline=scaled(colour, 0.4))
    mid = ((points[0][0] + points[1][0]) / 2, (points[0][1] + points[1][1]) / 2)
    draw.line([points[0], mid], fill=scaled(colour, 1.4), width=2)
    if hand == "sun":
        sx, sy = c + (base + 8) * math.cos(a), c + (base + 8) * math.sin(a)
        draw.ellipse((sx - 7, sy - 7, sx + 7, sy + 7), fill=(250, 220, 90), outline=(120, 90, 20))
    else:
        mx, my = c + (base + 8) * math.cos(a), c + (base + 8) * math.sin(a)
        draw.ellipse((mx - 7, my - 7, mx + 7, my + 7), fill=(200, 215, 240), outline=(40, 60, 120))
        draw.ellipse((mx - 3, my - 8, mx + 9, my + 4), fill=(60, 100, 200))
    return image


def hub(with_gear):
    image, draw = rgba(64, 64)
    draw.ellipse((4, 4, 60, 60), fill=(60, 62, 60), outline=(30, 30, 30), width=2)
    draw.ellipse((16, 16, 48, 48), fill=(24, 24, 26))
    if with_gear:
        image.alpha_composite(gear(56), (4, 4))
        draw = ImageDraw.Draw(image)
        # The gnomon standing on the gear.
        draw.polygon([(30, 6), (34, 6), (36, 32), (28, 32)], fill=(150, 120, 60), outline=(60, 40, 10))
    return image


def knob():
    image, draw = rgba(56, 56)
    draw.ellipse((4, 6, 54, 56), fill=(0, 0, 0, 80))
    shaded_ball(draw, (2, 2, 50, 50), (190, 150, 60), (80, 60, 20))
    for k in range(8):
        a = math.pi * k / 4
        draw.line([(26 + 14 * math.cos(a), 26 + 14 * math.sin(a)), (26 + 22 * math.cos(a), 26 + 22 * math.sin(a))],
                  fill=(110, 84, 30), width=3)
    draw.arc((10, 10, 42, 42), 300, 240, fill=(250, 240, 200), width=2)
    draw.polygon([(40, 8), (50, 14), (40, 20)], fill=(250, 240, 200))
    return image


def shadow():
    image, draw = rgba(400, 300)
    draw.polygon([(370, 0), (386, 14), (20, 292), (0, 280)], fill=(20, 20, 40, 130))
    draw.polygon([(370, 0), (378, 8), (10, 286), (0, 280)], fill=(10, 10, 30, 160))
    return image


def flagstone_loose():
    image, draw = rgba(140, 76)
    draw.rounded_rectangle((4, 18, 136, 74), radius=6, fill=(30, 26, 22), outline=(20, 16, 12), width=2)
    draw.polygon([(6, 20), (134, 20), (124, 2), (16, 2)], fill=(158, 148, 128), outline=(60, 54, 46))
    draw.line([(20, 6), (120, 6)], fill=(190, 180, 160), width=2)
    return image


def key():
    image, draw = rgba(56, 28)
    draw.ellipse((2, 4, 22, 24), fill=(110, 110, 118), outline=(40, 40, 46), width=2)
    draw.ellipse((8, 10, 16, 18), fill=(0, 0, 0, 0))
    draw.rectangle((20, 11, 52, 17), fill=(120, 120, 128), outline=(40, 40, 46))
    draw.rectangle((40, 17, 44, 25), fill=(120, 120, 128), outline=(40, 40, 46))
    draw.rectangle((48, 17, 52, 23), fill=(120, 120, 128), outline=(40, 40, 46))
    draw.line([(22, 12), (50, 12)], fill=(200, 200, 210))
    return image


def gate(open_):
    image, draw = rgba(160, 260)
    iron = (50, 52, 58)
    if open_:
        # Swung back against the arch: the bars seen edge on, the steps free.
        draw.rectangle((4, 20, 26, 256), fill=iron, outline=(20, 20, 24))
        for y in range(40, 250, 30):
            draw.line([(4, y), (26, y)], fill=(90, 92, 100), width=3)
        draw.polygon([(40, 250), (150, 250), (140, 200), (50, 200)], fill=(90, 86, 80))
        return image
    draw.rectangle((10, 20, 150, 28), fill=iron)
    draw.rectangle((10, 236, 150, 244), fill=iron)
    for x in range(14, 152, 20):
        draw.rectangle((x, 10, x + 6, 256), fill=iron, outline=(20, 20, 24))
        draw.polygon([(x - 2, 12), (x + 3, 0), (x + 8, 12)], fill=iron)
        draw.line([(x + 1, 12), (x + 1, 250)], fill=(100, 102, 112))
    draw.rectangle((66, 120, 96, 156), fill=(90, 70, 40), outline=(30, 20, 8), width=2)
    draw.ellipse((76, 128, 86, 138), fill=(20, 16, 10))
    draw.rectangle((79, 136, 83, 148), fill=(20, 16, 10))
    return image


COURTYARD_PICTURES = {
    "courtyard_background.png": courtyard_background,
    "courtyard_well_lid.png": well_lid,
    "courtyard_socket.png": lambda: socket(None),
    "courtyard_socket_red.png": lambda: socket((200, 50, 40)),
    "courtyard_socket_blue.png": lambda: socket((50, 90, 210)),
    "courtyard_stone_red.png": lambda: stone((190, 50, 40)),
    "courtyard_stone_blue.png": lambda: stone((50, 90, 200)),
    "courtyard_bucket.png": bucket,
    "courtyard_gear.png": gear,
    "courtyard_sundial_face.png": sundial_face,
    "courtyard_ring_outer_moon.png": lambda: ring(224, 70, 110, "moon", True),
    "courtyard_ring_outer_sun.png": lambda: ring(224, 70, 110, "sun", False),
    "courtyard_ring_inner_moon.png": lambda: ring(136, 34, 66, "moon", True),
    "courtyard_ring_inner_sun.png": lambda: ring(136, 34, 66, "sun", False),
    "courtyard_hub_empty.png": lambda: hub(False),
    "courtyard_hub_gear.png": lambda: hub(True),
    "courtyard_knob.png": knob,
    "courtyard_shadow.png": shadow,
    "courtyard_flagstone_loose.png": flagstone_loose,
    "courtyard_key.png": key,
    "courtyard_gate_shut.png": lambda: gate(False),
    "courtyard_gate_open.png": lambda: gate(True),
}


def write_courtyard_art(folder):
    for name, draw in COURTYARD_PICTURES.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)


if __name__ == "__main__":
    import sys
    write_courtyard_art(sys.argv[1] if len(sys.argv) > 1 else
                        os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "demo", "Game"))
