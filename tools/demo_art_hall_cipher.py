"""The hall's two locks of symbols (tools/make-demo-art.py calls write_art): the inner door of the wall safe
with its dial of ten notches, seen small in the open safe and close up with the scale, the five windows the
turns show in and the clip for grandfather's card of the combination; the dial's knob, the open compartment and
grandfather's letter with the lighthouse drawn on it. The desk's drawer: its front with three drum windows
and a slot for the strip of digits, the brass plate whose faint engraving gives the order, the drawer pulled
out, the drums' four symbols (anchor, star, moon, key) and the strip's ten digits."""
import math
import os

from PIL import Image, ImageDraw, ImageFont

STEEL = (112, 118, 128)
OUTLINE = (24, 26, 30, 255)
BRASS = (186, 142, 58)
WOOD = (120, 72, 40)
INK = (40, 30, 24, 255)
PAPER = (236, 224, 196)


def shade(colour, factor, alpha=255):
    return tuple(max(0, min(255, int(c * factor))) for c in colour[:3]) + (alpha,)


def font(size):
    for name in ("DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"):
        try:
            return ImageFont.truetype(name, size)
        except OSError:
            continue
    return ImageFont.load_default()


def steel_plate(draw, box, factor=1.0):
    left, top, right, bottom = box
    span = max(1, bottom - top)
    for y in range(top, bottom + 1):
        t = (y - top) / span
        draw.line([(left, y), (right, y)], fill=shade(STEEL, factor * (1.2 - 0.45 * t)))
    draw.line([(left + 2, top + 2), (right - 2, top + 2)], fill=shade(STEEL, 1.55))
    draw.rectangle(box, outline=OUTLINE, width=2)


def wood_plate(draw, box):
    left, top, right, bottom = box
    for y in range(top, bottom + 1):
        grain = 0.85 + 0.12 * math.sin(y * 0.7) + 0.05 * math.sin(y * 2.3)
        draw.line([(left, y), (right, y)], fill=shade(WOOD, grain))
    draw.line([(left + 2, top + 2), (right - 2, top + 2)], fill=shade(WOOD, 1.4))
    draw.rectangle(box, outline=INK, width=2)


def rivet(draw, x, y):
    draw.ellipse((x - 3, y - 3, x + 3, y + 3), fill=shade(STEEL, 0.7), outline=OUTLINE)
    draw.point((x - 1, y - 1), fill=shade(STEEL, 1.7))


def dial_scale(draw, centre, radius, digits=True):
    """The ring of ten notches round a dial, 0 at the top and the numbers rising counter-clockwise, as a
    counter-clockwise turn raises the dial's position."""
    cx, cy = centre
    draw.ellipse((cx - radius, cy - radius, cx + radius, cy + radius), fill=shade(STEEL, 0.6), outline=OUTLINE,
                 width=2)
    small = font(max(8, radius // 6))
    for i in range(10):
        angle = -i * 2 * math.pi / 10
        inner, outer = radius - 10, radius - 2
        draw.line([(cx + inner * math.sin(angle), cy - inner * math.cos(angle)),
                   (cx + outer * math.sin(angle), cy - outer * math.cos(angle))], fill=(230, 230, 230, 255), width=2)
        if digits:
            r = radius + 12
            draw.text((cx + r * math.sin(angle), cy - r * math.cos(angle)), str(i), font=small, fill=INK,
                      anchor="mm")


def safe_inner_door():
    """The inner door seen in the open safe (84 x 46): a small steel door with a dial and a keyhole."""
    image = Image.new("RGBA", (84, 46), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    steel_plate(draw, (0, 0, 83, 45))
    for x, y in ((5, 5), (78, 5), (5, 40), (78, 40)):
        rivet(draw, x, y)
    dial_scale(draw, (42, 23), 16, digits=False)
    draw.ellipse((30, 11, 54, 35), fill=shade(STEEL, 1.15), outline=OUTLINE, width=2)
    draw.polygon([(42, 12), (39, 19), (45, 19)], fill=shade(BRASS, 1.2), outline=OUTLINE)
    return image


def safe_dial_zoom():
    """The inner door close up (400 x 300): steel, the scale round the dial's place, five windows below it and
    the clip beside the frame where grandfather's card of the combination goes."""
    image = Image.new("RGBA", (400, 300), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    steel_plate(draw, (0, 0, 399, 299), 0.95)
    draw.rectangle((10, 10, 389, 289), outline=shade(STEEL, 0.55), width=2)
    for x, y in ((16, 16), (383, 16), (16, 283), (383, 283)):
        rivet(draw, x, y)
    dial_scale(draw, (200, 118), 86)
    for i in range(5):
        left = 70 + i * 54
        draw.rectangle((left, 232, left + 48, 268), fill=(20, 18, 16, 255), outline=shade(BRASS, 0.8), width=3)
    # Grandfather's card of the turns is tucked in here once it is found in the hall's chest
    # (tools/demo_art_hall_chest.py): the frame's clip that holds it.
    draw.rectangle((326, 46, 382, 54), fill=shade(STEEL, 0.7), outline=OUTLINE)
    return image


def safe_dial():
    """The dial's knob (160 x 160): a ribbed steel disc with a brass pointer at the top."""
    image = Image.new("RGBA", (160, 160), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((6, 8, 157, 159), fill=(0, 0, 0, 80))
    draw.ellipse((4, 4, 153, 153), fill=shade(STEEL, 0.8), outline=OUTLINE, width=3)
    for i in range(36):
        angle = i * 2 * math.pi / 36
        draw.line([(78 + 66 * math.sin(angle), 78 - 66 * math.cos(angle)),
                   (78 + 74 * math.sin(angle), 78 - 74 * math.cos(angle))], fill=shade(STEEL, 0.5), width=2)
    draw.ellipse((22, 22, 134, 134), fill=shade(STEEL, 1.1), outline=OUTLINE, width=2)
    draw.arc((30, 28, 120, 118), 200, 290, fill=shade(STEEL, 1.6), width=4)
    draw.ellipse((62, 62, 94, 94), fill=shade(BRASS, 0.9), outline=OUTLINE, width=2)
    draw.polygon([(78, 8), (68, 34), (88, 34)], fill=shade(BRASS, 1.25), outline=OUTLINE)
    return image


def safe_compartment_open():
    """The inner door swung away (400 x 300): the dark compartment behind it."""
    image = Image.new("RGBA", (400, 300), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    steel_plate(draw, (0, 0, 399, 299), 0.8)
    draw.rectangle((40, 30, 359, 269), fill=(28, 24, 22, 255), outline=OUTLINE, width=3)
    for y in range(32, 268):
        depth = min(1.0, (y - 32) / 60.0)
        draw.line([(42, y), (357, y)], fill=shade((64, 56, 50), 0.45 + 0.55 * depth))
    draw.polygon([(0, 20), (30, 30), (30, 270), (0, 280)], fill=shade(STEEL, 0.6), outline=OUTLINE)
    return image


def safe_letter():
    """Grandfather's letter (140 x 96): folded paper, lines of writing and the lighthouse sketched on it."""
    image = Image.new("RGBA", (140, 96), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.polygon([(4, 8), (136, 2), (138, 90), (2, 94)], fill=shade(PAPER, 1.0), outline=INK)
    draw.line([(70, 5), (70, 92)], fill=shade(PAPER, 0.8))
    for i in range(6):
        y = 16 + i * 11
        draw.line([(10, y), (62, y - 1)], fill=(90, 70, 60, 255))
    draw.polygon([(98, 76), (104, 30), (112, 30), (118, 76)], fill=(250, 250, 250, 255), outline=INK)
    for y in (42, 56, 70):
        draw.line([(100, y), (116, y)], fill=(190, 40, 40, 255), width=3)
    draw.rectangle((102, 22, 114, 30), fill=(255, 220, 110, 255), outline=INK)
    draw.polygon([(100, 22), (108, 14), (116, 22)], fill=(60, 60, 70, 255), outline=INK)
    draw.line([(80, 82), (132, 82)], fill=(60, 90, 140, 255), width=2)
    return image


SYMBOLS = ("anchor", "star", "moon", "key")


def symbol(draw, name, box, colour):
    left, top, right, bottom = box
    cx, cy = (left + right) / 2, (top + bottom) / 2
    r = (right - left) / 2
    if name == "anchor":
        draw.line([(cx, top + 4), (cx, bottom - 4)], fill=colour, width=3)
        draw.line([(cx - r * 0.45, top + r * 0.55), (cx + r * 0.45, top + r * 0.55)], fill=colour, width=3)
        draw.arc((cx - r * 0.7, cy - r * 0.4, cx + r * 0.7, bottom - 4), 20, 160, fill=colour, width=3)
        draw.ellipse((cx - 3, top + 1, cx + 3, top + 7), outline=colour, width=2)
    elif name == "star":
        points = []
        for i in range(10):
            rr = r * (0.8 if i % 2 == 0 else 0.35)
            a = i * math.pi / 5
            points.append((cx + rr * math.sin(a), cy - rr * math.cos(a)))
        draw.polygon(points, fill=colour)
    elif name == "moon":
        draw.ellipse((cx - r * 0.7, cy - r * 0.7, cx + r * 0.7, cy + r * 0.7), fill=colour)
        draw.ellipse((cx - r * 0.35, cy - r * 0.8, cx + r * 0.85, cy + r * 0.6), fill=(0, 0, 0, 0))
    else:
        draw.ellipse((cx - r * 0.7, cy - r * 0.35, cx - r * 0.1, cy + r * 0.25), outline=colour, width=3)
        draw.line([(cx - r * 0.1, cy - r * 0.05), (cx + r * 0.75, cy - r * 0.05)], fill=colour, width=3)
        draw.line([(cx + r * 0.55, cy - r * 0.05), (cx + r * 0.55, cy + r * 0.3)], fill=colour, width=3)


def drum_symbol(name):
    """One face of a drum (48 x 48): a brass cylinder's face, shaded top and bottom, a dark symbol on it."""
    image = Image.new("RGBA", (48, 48), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for y in range(48):
        t = abs(y - 23.5) / 24.0
        draw.line([(0, y), (47, y)], fill=shade(BRASS, 1.25 - 0.7 * t * t))
    draw.rectangle((0, 0, 47, 47), outline=(80, 56, 18, 255))
    face = Image.new("RGBA", (48, 48), (0, 0, 0, 0))
    symbol(ImageDraw.Draw(face), name, (8, 8, 40, 40), (50, 30, 12, 255))
    image.alpha_composite(face)
    return image


def strip_digit(digit):
    """One digit of the strip (48 x 28): ivory with a black numeral."""
    image = Image.new("RGBA", (48, 28), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for y in range(28):
        draw.line([(0, y), (47, y)], fill=shade((232, 224, 200), 1.05 - 0.25 * abs(y - 13.5) / 14.0))
    draw.line([(0, 27), (47, 27)], fill=(150, 140, 120, 255))
    draw.text((24, 14), str(digit), font=font(18), fill=INK, anchor="mm")
    return image


def drawer_front():
    """The desk drawer's front (320 x 110): walnut, three drum windows and the strip's slot framed in brass, a
    brass plate between them whose faint engraving gives the order: anchor, star, moon and 7."""
    image = Image.new("RGBA", (320, 110), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    wood_plate(draw, (0, 0, 319, 109))
    for left in (20, 86, 152):
        draw.rectangle((left - 4, 26, left + 52, 82), fill=(30, 20, 12, 255), outline=shade(BRASS, 1.0), width=3)
    draw.rectangle((232, 8, 292, 100), fill=(30, 20, 12, 255), outline=shade(BRASS, 1.0), width=3)
    draw.polygon([(236, 54), (229, 48), (229, 60)], fill=shade(BRASS, 1.2))
    draw.rounded_rectangle((30, 88, 200, 104), radius=4, fill=shade(BRASS, 0.9), outline=(80, 56, 18, 255))
    for i, name in enumerate(("anchor", "star", "moon")):
        symbol(draw, name, (44 + i * 40, 89, 58 + i * 40, 103), (120, 86, 30, 255))
    draw.text((170, 96), "7", font=font(12), fill=(120, 86, 30, 255), anchor="mm")
    draw.rectangle((300, 46, 312, 62), fill=shade(BRASS, 0.8), outline=INK)
    return image


def drawer_open():
    """The drawer pulled out (320 x 110): its sides and the dark inside where the key lies."""
    image = Image.new("RGBA", (320, 110), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.polygon([(10, 0), (310, 0), (319, 109), (0, 109)], fill=shade(WOOD, 0.9), outline=INK)
    draw.polygon([(24, 10), (296, 10), (302, 92), (18, 92)], fill=(36, 24, 16, 255), outline=INK)
    draw.rectangle((0, 92, 319, 109), fill=shade(WOOD, 1.1), outline=INK, width=2)
    return image


PICTURES = {
    "hall_safe_inner_door.png": safe_inner_door,
    "hall_safe_dial_zoom.png": safe_dial_zoom,
    "hall_safe_dial.png": safe_dial,
    "hall_safe_compartment.png": safe_compartment_open,
    "hall_safe_letter.png": safe_letter,
    "desk_drawer_front.png": drawer_front,
    "desk_drawer_open.png": drawer_open,
}
for _index, _name in enumerate(SYMBOLS):
    PICTURES["desk_drum_%d.png" % _index] = (lambda n: lambda: drum_symbol(n))(_name)
for _digit in range(10):
    PICTURES["desk_strip_%d.png" % _digit] = (lambda d: lambda: strip_digit(d))(_digit)


def write_art(folder):
    for name, draw in PICTURES.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)
