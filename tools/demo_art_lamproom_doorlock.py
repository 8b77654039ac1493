"""The lamp room's gallery door lock, brought up close: the iron door's face with its round window of four
glass quarters behind an iron cross, grandfather's brass handle in the window's middle that points at the
light, the brass plate under the window engraved with a sun above the sea, and the bolt beside it. Each glass
quarter lit shows the lamp's amber light through it.
"""
import math
import os

from PIL import Image, ImageDraw

from demo_art_clockroom import BRASS, BRASS_DARK, IRON, IRON_DARK, OUTLINE, canvas, darker, lighter, shaded_box, \
    shaded_disc

PLATE_SIZE = (480, 480)
# The window within the plate: its centre and radius (the quarters are 150 x 150 from 90, 50).
WINDOW_CENTRE = (240, 200)
WINDOW_RADIUS = 146
AMBER = (255, 196, 88)
GLASS = (24, 34, 56)
CREAM = (236, 224, 190)


def lock_plate():
    """The door's face up close (480 x 480): riveted iron, the dark round window with its iron cross and brass
    ring, the engraved brass plate under it and the bolt's keeper on the right."""
    picture, draw = canvas(*PLATE_SIZE)
    shaded_box(draw, (0, 0, 479, 479), IRON_DARK, radius=16, bevel=5)
    shaded_box(draw, (10, 10, 469, 469), IRON, radius=12, bevel=4)
    # Rivets round the edge.
    for k in range(8):
        t = 30 + k * 60
        for x, y in ((t, 24), (t, 455), (24, t), (455, t)):
            shaded_disc(draw, (x, y), 5, IRON, width=1)
    cx, cy = WINDOW_CENTRE
    r = WINDOW_RADIUS
    # The window: a brass ring round dark glass with a faint reflection, the iron cross over it.
    draw.ellipse((cx - r - 14, cy - r - 14, cx + r + 14, cy + r + 14), fill=darker(BRASS, 0.7), outline=OUTLINE,
                 width=2)
    draw.ellipse((cx - r - 10, cy - r - 10, cx + r + 6, cy + r + 6), fill=lighter(BRASS, 1.15))
    draw.ellipse((cx - r - 6, cy - r - 6, cx + r + 6, cy + r + 6), fill=BRASS)
    draw.ellipse((cx - r, cy - r, cx + r, cy + r), fill=GLASS, outline=OUTLINE, width=2)
    draw.arc((cx - r + 16, cy - r + 16, cx + r - 16, cy + r - 16), 200, 250, fill=(90, 110, 150), width=4)
    for k in range(16):
        a = k * math.pi / 8
        x, y = cx + (r + 1) * math.cos(a), cy + (r + 1) * math.sin(a)
        shaded_disc(draw, (x, y), 3, BRASS, width=1)
    # The engraved plate: a sun over the sea, the light standing above.
    shaded_box(draw, (60, 384, 280, 448), BRASS, radius=8, bevel=3)
    draw.rounded_rectangle((70, 392, 270, 440), radius=6, outline=darker(BRASS, 0.6), width=2)
    draw.line([(86, 424), (254, 424)], fill=darker(BRASS, 0.45), width=3)
    for x in range(92, 250, 18):
        draw.arc((x, 426, x + 18, 436), 0, 180, fill=darker(BRASS, 0.5), width=2)
    draw.pieslice((146, 396, 194, 444), 180, 360, fill=lighter(BRASS, 1.25), outline=darker(BRASS, 0.45), width=2)
    for k in range(7):
        a = math.pi + (k + 0.5) * math.pi / 7
        draw.line([(170 + 28 * math.cos(a), 420 + 28 * math.sin(a)), (170 + 36 * math.cos(a), 420 + 36 * math.sin(a))],
                  fill=darker(BRASS, 0.45), width=2)
    # The bolt's keeper: an iron staple the bolt slides through.
    shaded_box(draw, (300, 396, 440, 436), IRON_DARK, radius=6, bevel=3)
    draw.rectangle((310, 406, 430, 426), fill=(12, 12, 16), outline=OUTLINE)
    return picture


def window_cross():
    """The window's iron cross (300 x 300), laid over the quarters so that their light shows between the
    bars."""
    picture, draw = canvas(300, 300)
    shaded_box(draw, (142, 0, 157, 299), IRON, bevel=2)
    shaded_box(draw, (0, 142, 299, 157), IRON, bevel=2)
    return picture


def light_quarter(corner):
    """A lit quarter of the window (150 x 150): the lamp's amber light through the glass, brightest at the
    window's middle, with a soft rim; `corner` names the quarter ("tl", "tr", "bl", "br")."""
    size = 150
    picture = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    pixels = picture.load()
    # The window's centre in this quarter's own coordinates.
    ox = size if corner in ("tl", "bl") else 0
    oy = size if corner in ("tl", "tr") else 0
    for y in range(size):
        for x in range(size):
            d = math.hypot(x + 0.5 - ox, y + 0.5 - oy)
            if d > WINDOW_RADIUS - 1:
                continue
            k = 1.0 - 0.45 * (d / WINDOW_RADIUS)
            rim = min(1.0, (WINDOW_RADIUS - 1 - d) / 3.0)
            colour = tuple(min(255, int(c * k + 30 * (1 - k))) for c in AMBER)
            pixels[x, y] = colour + (int(235 * rim),)
    draw = ImageDraw.Draw(picture)
    # A glint across the glass.
    gx = 40 if corner in ("tl", "bl") else 110
    gy = 40 if corner in ("tl", "tr") else 110
    draw.line([(gx - 18, gy + 10), (gx + 10, gy - 18)], fill=(255, 244, 210, 200), width=4)
    return picture


def handle():
    """Grandfather's door handle (120 x 120), its hub at the middle: a brass arm pointing left to a knob,
    a short tail to the right, on a round boss; it points at the lit half of the window."""
    picture, draw = canvas(120, 120)
    draw.polygon([(60, 50), (14, 54), (14, 66), (60, 70)], fill=BRASS, outline=OUTLINE)
    draw.line([(58, 53), (16, 56)], fill=lighter(BRASS, 1.3), width=2)
    draw.polygon([(60, 52), (96, 55), (96, 65), (60, 68)], fill=darker(BRASS, 0.8), outline=OUTLINE)
    shaded_disc(draw, (14, 60), 11, BRASS)
    draw.ellipse((8, 54, 14, 60), fill=lighter(BRASS, 1.4))
    shaded_disc(draw, (60, 60), 20, BRASS_DARK)
    shaded_disc(draw, (60, 60), 13, BRASS)
    draw.ellipse((56, 56, 64, 64), fill=darker(BRASS, 0.5), outline=OUTLINE)
    return picture


def bolt():
    """The door's bolt (120 x 64) in its keeper: a brass rod with a round knob to take it by."""
    picture, draw = canvas(120, 64)
    shaded_box(draw, (4, 22, 108, 42), BRASS, radius=8, bevel=3)
    draw.line([(10, 26), (100, 26)], fill=lighter(BRASS, 1.35), width=2)
    draw.rectangle((40, 8, 52, 24), fill=BRASS_DARK, outline=OUTLINE)
    shaded_disc(draw, (46, 10), 9, BRASS)
    draw.ellipse((41, 5, 46, 10), fill=lighter(BRASS, 1.4))
    return picture


DOORLOCK_PICTURES = {
    "lamproom_doorlock_plate.png": lock_plate,
    "lamproom_doorlock_cross.png": window_cross,
    "lamproom_doorlock_light_tl.png": lambda: light_quarter("tl"),
    "lamproom_doorlock_light_tr.png": lambda: light_quarter("tr"),
    "lamproom_doorlock_light_bl.png": lambda: light_quarter("bl"),
    "lamproom_doorlock_light_br.png": lambda: light_quarter("br"),
    "lamproom_doorlock_handle.png": handle,
    "lamproom_doorlock_bolt.png": bolt,
}


def write_art(folder):
    for name, draw in DOORLOCK_PICTURES.items():
        draw().save(os.path.join(folder, name), optimize=True)
