"""The workshop bench's drawer and its brass labyrinth (tools/make-demo-art.py calls write_art): the drawer
front with the labyrinth's engraved tracks, the big gear with its two-spoke groove and the small gear it
drives, the handle's knob, the drawer pulled open, and the oil can's funnel that lies in it."""
import math
import os

from PIL import Image, ImageDraw

OUTLINE = (28, 20, 12, 255)
BRASS = (196, 150, 62)
WOOD = (120, 76, 40)
# The labyrinth's points in the drawer picture (workshop.xml puts the labyrinth 10 right and 16 below the
# drawer's corner): start, the gear's activation track, the way round the gear and on to the goal.
POINTS = {1: (30, 120), 2: (60, 120), 3: (100, 120), 4: (100, 70), 5: (190, 70), 6: (190, 26), 7: (215, 26)}
TRACKS = ((1, 2), (2, 3), (3, 4), (5, 6), (6, 7))
GEAR, GEAR_RADIUS = (140, 70), 28
SMALL_GEAR, SMALL_RADIUS = (140, 26), 16


def shade(colour, factor, alpha=255):
    return tuple(max(0, min(255, int(c * factor))) for c in colour[:3]) + (alpha,)


def cabinet(draw, width, height):
    """The little cabinet's wooden case standing on the bench, lit from the top left."""
    for y in range(height):
        t = y / max(1, height - 1)
        draw.line([(0, y), (width - 1, y)], fill=shade(WOOD, 1.2 - 0.4 * t))
    draw.rectangle((0, 0, width - 1, height - 1), outline=OUTLINE, width=3)
    draw.line([(3, 3), (width - 4, 3)], fill=shade(WOOD, 1.6), width=2)


def brass_plate(draw, box):
    left, top, right, bottom = box
    for y in range(top, bottom + 1):
        t = (y - top) / max(1, bottom - top)
        draw.line([(left, y), (right, y)], fill=shade(BRASS, 1.15 - 0.3 * t))
    draw.rounded_rectangle(box, radius=6, outline=(90, 60, 18, 255), width=2)
    for x, y in ((left + 6, top + 6), (right - 6, top + 6), (left + 6, bottom - 6), (right - 6, bottom - 6)):
        draw.ellipse((x - 3, y - 3, x + 3, y + 3), fill=shade(BRASS, 0.7), outline=(70, 45, 12, 255))


def groove(draw, a, b):
    """An engraved track: a dark channel with a lit lower lip."""
    draw.line([a, b], fill=(70, 46, 14, 255), width=10)
    draw.line([(a[0] + 1, a[1] + 1), (b[0] + 1, b[1] + 1)], fill=shade(BRASS, 1.4), width=2)
    draw.line([a, b], fill=(48, 30, 8, 255), width=6)


def bench_drawer():
    """The drawer front, shut (236 x 144): the case, the brass plate with the labyrinth's tracks, the recesses
    the gears turn in, a ring at the start and a keyhole star at the goal."""
    image = Image.new("RGBA", (236, 144), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    cabinet(draw, 236, 144)
    brass_plate(draw, (6, 6, 229, 137))
    draw.ellipse((GEAR[0] - GEAR_RADIUS - 4, GEAR[1] - GEAR_RADIUS - 4, GEAR[0] + GEAR_RADIUS + 4,
                  GEAR[1] + GEAR_RADIUS + 4), fill=(60, 40, 12, 255), outline=(40, 26, 6, 255), width=2)
    draw.ellipse((SMALL_GEAR[0] - SMALL_RADIUS - 3, SMALL_GEAR[1] - SMALL_RADIUS - 3, SMALL_GEAR[0] + SMALL_RADIUS + 3,
                  SMALL_GEAR[1] + SMALL_RADIUS + 3), fill=(60, 40, 12, 255), outline=(40, 26, 6, 255), width=2)
    for a, b in TRACKS:
        groove(draw, POINTS[a], POINTS[b])
    # The stubs the gear's spokes meet on either side.
    groove(draw, POINTS[4], (GEAR[0] - GEAR_RADIUS - 4, GEAR[1]))
    groove(draw, (GEAR[0] + GEAR_RADIUS + 4, GEAR[1]), POINTS[5])
    x, y = POINTS[1]
    draw.ellipse((x - 14, y - 14, x + 14, y + 14), outline=(70, 46, 14, 255), width=3)
    x, y = POINTS[7]
    star = [(x + (11 if k % 2 == 0 else 5) * math.sin(k * math.pi / 5), y - (11 if k % 2 == 0 else 5) * math.cos(k * math.pi / 5))
            for k in range(10)]
    draw.polygon(star, fill=(240, 210, 110, 255), outline=(90, 60, 18, 255))
    draw.ellipse((x - 3, y - 4, x + 3, y + 2), fill=OUTLINE)
    return image


def bench_drawer_open():
    """The drawer pulled out (236 x 144): the case's dark opening above and the drawer's felt-lined box in
    front, its brass front lowered, where the funnel lies."""
    image = Image.new("RGBA", (236, 144), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    cabinet(draw, 236, 144)
    draw.rectangle((10, 8, 225, 40), fill=(22, 14, 8, 255), outline=OUTLINE, width=2)
    draw.polygon([(4, 40), (231, 40), (226, 112), (9, 112)], fill=(70, 36, 40, 255), outline=OUTLINE)
    for x in range(20, 220, 12):
        draw.line([(x, 44), (x - 2, 108)], fill=(60, 30, 34, 255))
    draw.polygon([(0, 112), (235, 112), (235, 143), (0, 143)], fill=shade(BRASS, 0.95), outline=(90, 60, 18, 255))
    draw.line([(4, 115), (231, 115)], fill=shade(BRASS, 1.35), width=2)
    for a, b in TRACKS:
        (ax, ay), (bx, by) = POINTS[a], POINTS[b]
        draw.line([(ax, 116 + ay * 0.2), (bx, 116 + by * 0.2)], fill=(70, 46, 14, 255), width=3)
    return image


def gear(radius, teeth, grooved):
    """A brass gear of the radius with its teeth, a hub, shaded from the top left; the big one carries the
    two-spoke groove (up and down) that links the tracks when it stands across."""
    size = radius * 2 + 8
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    c = size / 2.0
    outer, inner = radius + 3, radius - 2
    rim = []
    for k in range(teeth * 2):
        angle = k * math.pi / teeth
        r = outer if k % 2 == 0 else inner
        for d in (-0.22, 0.22):
            a = angle + d * math.pi / teeth
            rim.append((c + r * math.sin(a), c - r * math.cos(a)))
    draw.polygon(rim, fill=shade(BRASS, 0.9), outline=OUTLINE)
    draw.ellipse((c - inner + 2, c - inner + 2, c + inner - 2, c + inner - 2), fill=shade(BRASS, 1.05))
    draw.arc((c - inner + 4, c - inner + 4, c + inner - 4, c + inner - 4), 200, 290, fill=shade(BRASS, 1.5), width=2)
    if grooved:
        draw.line([(c, c - inner), (c, c + inner)], fill=(48, 30, 8, 255), width=6)
        draw.line([(c + 2, c - inner), (c + 2, c + inner)], fill=shade(BRASS, 1.4), width=1)
    draw.ellipse((c - 5, c - 5, c + 5, c + 5), fill=shade(BRASS, 0.6), outline=OUTLINE)
    return image.resize((radius * 2 + 8, radius * 2 + 8))


def handle():
    """The labyrinth's handle (24 x 24): a red enamelled knob on a steel collar."""
    image = Image.new("RGBA", (24, 24), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((2, 3, 22, 23), fill=(0, 0, 0, 90))
    draw.ellipse((1, 1, 21, 21), fill=(150, 155, 165, 255), outline=OUTLINE, width=2)
    draw.ellipse((5, 4, 17, 16), fill=(190, 40, 36, 255), outline=(90, 16, 12, 255))
    draw.ellipse((8, 6, 12, 10), fill=(255, 170, 160, 255))
    return image


def funnel(width, height):
    """The oil can's funnel: a tin cone with a rolled rim, a thin spout and a little ring handle, shaded from
    the left and outlined."""
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    sx, sy = width / 64.0, height / 56.0

    def p(x, y):
        return (x * sx, y * sy)

    draw.ellipse(p(12, 48) + p(56, 55), fill=(0, 0, 0, 70))
    for i in range(40):
        t = i / 39.0
        x0 = 8 + i
        top = 8 + 0
        bottom = 8 + 26 - abs(t - 0.5) * 6
        draw.line([p(x0, top + abs(t - 0.5) * 4), p(x0, bottom)], fill=shade((175, 178, 170), 1.3 - 0.6 * t))
    draw.polygon([p(8, 8), p(48, 8), p(32, 34), p(24, 34)], outline=OUTLINE)
    for i in range(8):
        t = i / 7.0
        draw.line([p(24 + i, 34), p(26 + i * 0.5, 50)], fill=shade((175, 178, 170), 1.2 - 0.5 * t))
    draw.polygon([p(24, 34), p(32, 34), p(30, 50), p(26, 50)], outline=OUTLINE)
    draw.polygon([p(8, 8), p(48, 8), p(32, 34), p(24, 34)], fill=None, outline=OUTLINE)
    draw.ellipse(p(6, 4) + p(50, 12), fill=shade((175, 178, 170), 1.35), outline=OUTLINE, width=max(1, int(sx)))
    draw.ellipse(p(10, 6) + p(46, 10), fill=(60, 60, 56, 255))
    draw.arc(p(44, 12) + p(58, 26), 270, 120, fill=OUTLINE, width=max(2, int(2 * sx)))
    return image


def lantern_funnel():
    """The funnel standing in the harbour lantern's filler (64 x 112, laid over harbour_lantern.png): a small
    tin cone on the burner's right shoulder, its spout in the mouth."""
    image = Image.new("RGBA", (64, 112), (0, 0, 0, 0))
    image.alpha_composite(funnel(24, 21), (38, 76))
    return image


PICTURES = {
    "workshop_bench_drawer.png": bench_drawer,
    "workshop_bench_drawer_open.png": bench_drawer_open,
    "workshop_gear_big.png": lambda: gear(28, 12, True),
    "workshop_gear_small.png": lambda: gear(12, 8, False),
    "workshop_labyrinth_handle.png": handle,
    "workshop_funnel.png": lambda: funnel(64, 56),
    "funnel_icon.png": lambda: funnel(96, 88),
    "harbour_lantern_funnel.png": lantern_funnel,
}


def write_art(folder):
    for name, draw in PICTURES.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)
