"""The clock room's pictures (the lighthouse's clock under the lamp room): the room, the clock's back plate
with its groove, gear, handle and pendulum, the chime's bracket and bells, the dial with its hour windows and
numerals, the hatch up to the observatory and the stair gate up to the lamp room.

The observatory's and the lamp room's modules draw with the helpers at the top of this file.
"""
import math
import os

from PIL import Image, ImageDraw, ImageFont

from demo_art_common import gradient

FONT_FOLDER = "/usr/share/fonts/truetype/dejavu"

BRASS = (196, 156, 72)
BRASS_DARK = (112, 82, 30)
IRON = (70, 70, 78)
IRON_DARK = (30, 30, 36)
STONE = (118, 112, 104)
WOOD = (120, 80, 46)
OUTLINE = (26, 20, 14)


def font(size, bold=False):
    return ImageFont.truetype(os.path.join(FONT_FOLDER, "DejaVuSerif-Bold.ttf" if bold else "DejaVuSerif.ttf"),
                              size)


def canvas(width, height, fill=(0, 0, 0, 0)):
    picture = Image.new("RGBA", (width, height), fill)
    return picture, ImageDraw.Draw(picture)


def lighter(colour, k=1.35):
    return tuple(min(255, int(c * k)) for c in colour[:3])


def darker(colour, k=0.6):
    return tuple(int(c * k) for c in colour[:3])


def shaded_disc(draw, centre, radius, colour, outline=OUTLINE, width=2):
    """A ball or a boss lit from the top left: rings from dark to light towards the light."""
    x, y = centre
    draw.ellipse((x - radius, y - radius, x + radius, y + radius), fill=darker(colour))
    for step in range(radius, 0, -2):
        t = 1.0 - step / radius
        shade = tuple(min(255, int(c * (0.75 + 0.7 * t))) for c in colour[:3])
        off = int((radius - step) * 0.35)
        draw.ellipse((x - step - off, y - step - off, x + step - off, y + step - off), fill=shade)
    draw.ellipse((x - radius, y - radius, x + radius, y + radius), outline=outline, width=width)


def shaded_box(draw, box, colour, outline=OUTLINE, radius=0, bevel=3):
    left, top, right, bottom = box
    draw.rounded_rectangle(box, radius=radius, fill=darker(colour))
    draw.rounded_rectangle((left, top, right - bevel, bottom - bevel), radius=radius, fill=lighter(colour))
    draw.rounded_rectangle((left + bevel, top + bevel, right - bevel, bottom - bevel), radius=radius, fill=colour)
    draw.rounded_rectangle(box, radius=radius, outline=outline, width=2)


def title(draw, text, y=40):
    face = font(38, bold=True)
    draw.text((514, y + 2), text, font=face, fill=(0, 0, 0), anchor="mm")
    draw.text((512, y), text, font=face, fill=(240, 226, 190), anchor="mm")


def stone_wall(draw, box, base=STONE, seed=3):
    """Courses of dressed stone with mortar lines and a little variation from block to block."""
    left, top, right, bottom = box
    row = 0
    state = seed
    for y in range(top, bottom, 48):
        offset = 0 if row % 2 == 0 else 40
        for x in range(left - offset, right, 80):
            state = (state * 1103515245 + 12345) & 0x7FFFFFFF
            k = 0.85 + (state % 30) / 100.0
            colour = tuple(int(c * k) for c in base)
            shaded_box(draw, (max(left, x), y, min(right, x + 80), min(bottom, y + 48)), colour, outline=darker(base, 0.45),
                       bevel=2)
        row += 1


def planks(draw, box, colour=WOOD):
    left, top, right, bottom = box
    gradient(draw, box, darker(colour, 0.8), darker(colour, 0.45))
    for x in range(left, right, 64):
        draw.line([(x, top), (x + (x - 512) // 6, bottom)], fill=darker(colour, 0.3), width=2)
    for y in range(top + 24, bottom, 34):
        draw.line([(left, y), (right, y)], fill=darker(colour, 0.38), width=1)


def gear_shape(draw, centre, outer, inner, teeth, colour, hole=0, notch=None, rotation=0.0):
    """A toothed wheel: teeth round the rim, a shaded face, spokes, and an axle boss; `notch` cuts a slot
    from the rim to the middle at that angle (degrees, 0 pointing left)."""
    x, y = centre
    points = []
    for i in range(teeth * 4):
        angle = rotation + 2 * math.pi * i / (teeth * 4)
        r = outer if (i % 4) in (1, 2) else inner
        points.append((x + r * math.cos(angle), y + r * math.sin(angle)))
    draw.polygon(points, fill=darker(colour, 0.7), outline=OUTLINE)
    face = inner - 4
    shaded_disc(draw, centre, face, colour)
    for k in range(4):
        angle = rotation + math.pi / 4 + k * math.pi / 2
        draw.line([(x, y), (x + face * 0.8 * math.cos(angle), y + face * 0.8 * math.sin(angle))],
                  fill=darker(colour, 0.5), width=5)
    if notch is not None:
        angle = math.radians(180 + notch)
        ex, ey = x + inner * math.cos(angle), y + inner * math.sin(angle)
        draw.line([(x, y), (ex, ey)], fill=(24, 18, 12), width=14)
    shaded_disc(draw, centre, max(6, face // 4), lighter(colour, 1.1))
    if hole:
        draw.ellipse((x - hole, y - hole, x + hole, y + hole), fill=(20, 16, 12))


def bell(draw, box, colour, ribbons):
    """A hand bell hanging from its loop: a flared body shaded from the left, a rim, the clapper under it,
    and the coloured ribbons tied to its loop."""
    left, top, right, bottom = box
    w = right - left
    cx = (left + right) / 2
    loop_top = top + 4
    draw.ellipse((cx - 9, loop_top, cx + 9, loop_top + 18), outline=OUTLINE, width=4)
    draw.ellipse((cx - 9, loop_top, cx + 9, loop_top + 18), outline=darker(colour), width=2)
    body_top = top + 22
    body_bottom = bottom - 16
    for i in range(int(body_bottom - body_top)):
        t = i / max(1, body_bottom - body_top)
        half = w * (0.22 + 0.26 * t * t)
        y = body_top + i
        for x in range(int(cx - half), int(cx + half)):
            u = (x - (cx - half)) / max(1.0, 2 * half)
            k = 1.25 - 0.8 * u
            draw.point((x, y), fill=tuple(min(255, int(c * k)) for c in colour))
    body = [(cx - w * 0.22, body_top)]
    for i in range(0, 11):
        t = i / 10
        body.append((cx - w * (0.22 + 0.26 * t * t), body_top + t * (body_bottom - body_top)))
    for i in range(10, -1, -1):
        t = i / 10
        body.append((cx + w * (0.22 + 0.26 * t * t), body_top + t * (body_bottom - body_top)))
    draw.polygon(body, outline=OUTLINE)
    draw.ellipse((left + 2, body_bottom - 6, right - 2, body_bottom + 6), fill=darker(colour, 0.7), outline=OUTLINE,
                 width=2)
    shaded_disc(draw, (cx, bottom - 8), 7, IRON)
    for k, ribbon in enumerate(ribbons):
        side = -1 if k == 0 else 1
        draw.polygon([(cx + side * 4, loop_top + 14), (cx + side * 22, loop_top + 30), (cx + side * 16, loop_top + 36),
                      (cx + side * 2, loop_top + 20)], fill=ribbon, outline=OUTLINE)


# ---- The room ----------------------------------------------------------------------------------------------

def clockroom_background():
    picture, draw = canvas(1024, 768, (0, 0, 0, 255))
    stone_wall(draw, (0, 0, 1024, 560), (112, 106, 98), seed=7)
    # The ceiling's beams and, on the right, the hatch's frame above the ladder.
    for x in (0, 300, 620):
        shaded_box(draw, (x, 84, x + 330, 104), WOOD)
    planks(draw, (0, 560, 1024, 768))
    draw.line([(0, 560), (1024, 560)], fill=OUTLINE, width=3)
    # The worn way down, a dark stairwell behind the back arrow.
    draw.polygon([(430, 640), (594, 640), (620, 768), (404, 768)], fill=(34, 26, 20), outline=OUTLINE)
    for i, y in enumerate(range(650, 768, 24)):
        draw.line([(430 - i * 5, y), (594 + i * 5, y)], fill=(70, 52, 36), width=3)
    # The ladder up to the observatory's hatch.
    for x in (912, 984):
        shaded_box(draw, (x, 130, x + 12, 600), WOOD, bevel=2)
    for y in range(160, 600, 44):
        shaded_box(draw, (912, y, 996, y + 10), lighter(WOOD, 1.1), bevel=2)
    # The stair up to the lamp room, winding behind its iron gate.
    draw.rectangle((640, 380, 840, 640), fill=(40, 34, 30), outline=OUTLINE, width=3)
    for i in range(7):
        y = 620 - i * 34
        shaded_box(draw, (650 + (i % 2) * 40, y, 790 + (i % 2) * 40, y + 16), STONE, bevel=2)
    # The clock's case behind its plate and face.
    shaded_box(draw, (44, 120, 416, 530), (84, 54, 30), radius=10, bevel=5)
    draw.rectangle((60, 140, 400, 516), fill=(52, 34, 20))
    title(draw, "The Clock Room")
    return picture


def clock_backplate():
    """The clock's brass back plate (340 x 360): a cut groove from the handle's start left of the gear into
    the gear's notch, from the gear up, and on to the pendulum's latch on the right."""
    picture, draw = canvas(340, 360)
    shaded_box(draw, (0, 0, 340, 360), BRASS, radius=16, bevel=6)
    for x, y in ((18, 18), (322, 18), (18, 342), (322, 342)):
        shaded_disc(draw, (x, y), 8, lighter(BRASS, 1.1))
    # Path points in plate coordinates: start (60, 280), gear (180, 280), above it (180, 160), latch (300, 160).
    groove = [(60, 280), (180, 280), (180, 160), (300, 160)]
    draw.line(groove, fill=(52, 38, 14), width=26, joint="curve")
    draw.line(groove, fill=(86, 64, 24), width=18, joint="curve")
    draw.ellipse((48, 268, 72, 292), fill=(52, 38, 14))
    # The latch that holds the pendulum, its catch at the groove's end.
    shaded_box(draw, (292, 150, 330, 210), IRON, radius=4)
    draw.polygon([(300, 210), (322, 210), (312, 240)], fill=IRON_DARK, outline=OUTLINE)
    face = font(15, bold=True)
    draw.text((170, 334), "TOBIAH  MDCCCLX", font=face, fill=BRASS_DARK, anchor="mm")
    return picture


def clock_gear():
    picture, draw = canvas(100, 100)
    gear_shape(draw, (50, 50), 48, 40, 12, lighter(BRASS, 1.05), notch=0)
    return picture


def clock_handle():
    picture, draw = canvas(44, 44)
    shaded_disc(draw, (22, 22), 19, (210, 60, 46))
    shaded_disc(draw, (18, 18), 5, (250, 200, 190), outline=(250, 200, 190), width=1)
    return picture


def clock_pendulum(free):
    """The pendulum (80 x 200) hanging from its pivot at the top middle: a brass rod and a shaded bob; held,
    it hangs askew with its rod caught on the latch's hook; free, it swings, the arc of its swing drawn faint
    behind the bob either side."""
    picture, draw = canvas(80, 200)
    lean = 0 if free else 10
    if free:
        draw.arc((-122, -156, 202, 168), 70, 110, fill=(250, 236, 180, 150), width=8)
        for side in (-1, 1):
            draw.line([(40, 4), (40 + side * 22, 148)], fill=(196, 156, 72, 70), width=3)
            x = 40 + side * 24
            draw.ellipse((x - 14, 150, x + 14, 178), fill=(214, 176, 90, 70), outline=(26, 20, 14, 90))
    draw.line([(40, 4), (40 + lean, 150)], fill=OUTLINE, width=8)
    draw.line([(40, 4), (40 + lean, 150)], fill=BRASS, width=4)
    shaded_disc(draw, (40 + lean, 166), 26, lighter(BRASS, 1.05))
    shaded_disc(draw, (40, 6), 6, IRON)
    if not free:
        draw.line([(62, 40), (50, 60)], fill=IRON_DARK, width=6)
    return picture


def chime_bracket():
    """The chime's iron bracket (220 x 330): an arm from the wall with three hooks, the top one joined to the
    lower two by cords; the left hook is painted blue, the bells' colours the cords must match."""
    picture, draw = canvas(220, 330)
    shaded_box(draw, (96, 0, 124, 330), IRON, bevel=3)
    shaded_box(draw, (10, 200, 210, 218), IRON, bevel=3)
    shaded_box(draw, (70, 38, 150, 54), IRON, bevel=3)
    # Hooks at top (110, 54), left (40, 218), right (180, 218): bells hang 90 px below each.
    for x, y, paint in ((110, 54, IRON), (40, 218, (50, 90, 200)), (180, 218, IRON)):
        draw.arc((x - 10, y - 4, x + 10, y + 16), 0, 180, fill=OUTLINE, width=6)
        draw.arc((x - 10, y - 4, x + 10, y + 16), 0, 180, fill=paint, width=3)
    for x in (40, 180):
        draw.line([(110, 130), (x, 218)], fill=(200, 180, 140), width=3)
        draw.line([(110, 130), (x, 218)], fill=OUTLINE, width=1)
    return picture


def dial():
    """The clock's face (240 x 240): a white enamel ring of hours, the sun and the moon over two windows cut
    through it, where the numerals of the lamp's hours show, lit left, out right."""
    picture, draw = canvas(240, 240)
    shaded_disc(draw, (120, 120), 118, BRASS)
    draw.ellipse((14, 14, 226, 226), fill=(244, 238, 222), outline=OUTLINE, width=2)
    face = font(18, bold=True)
    for hour in range(12):
        angle = math.radians(hour * 30 - 90)
        x, y = 120 + 92 * math.cos(angle), 120 + 92 * math.sin(angle)
        draw.line([(120 + 104 * math.cos(angle), 120 + 104 * math.sin(angle)),
                   (120 + 110 * math.cos(angle), 120 + 110 * math.sin(angle))], fill=OUTLINE, width=3)
        if hour % 3 == 0:
            draw.text((x, y), ["XII", "III", "VI", "IX"][hour // 3], font=face, fill=OUTLINE, anchor="mm")
    # The two windows (64 x 44 at 24, 118 and 152, 118), cut clean through: the numerals behind show.
    for left in (24, 152):
        draw.rectangle((left - 4, 114, left + 68, 166), fill=BRASS_DARK, outline=OUTLINE, width=2)
        draw.rectangle((left, 118, left + 64, 162), fill=(0, 0, 0, 0))
    # The sun over the left window, the moon over the right.
    shaded_disc(draw, (56, 96), 11, (240, 190, 50))
    for k in range(8):
        angle = k * math.pi / 4
        draw.line([(56 + 14 * math.cos(angle), 96 + 14 * math.sin(angle)),
                   (56 + 19 * math.cos(angle), 96 + 19 * math.sin(angle))], fill=(200, 140, 20), width=2)
    draw.ellipse((173, 85, 195, 107), fill=(230, 230, 200), outline=OUTLINE)
    draw.ellipse((180, 82, 200, 102), fill=(244, 238, 222))
    shaded_disc(draw, (120, 120), 9, IRON)
    return picture


def numeral(text):
    picture, draw = canvas(64, 44, (252, 248, 236, 255))
    draw.rectangle((0, 0, 63, 43), outline=(150, 140, 120), width=2)
    draw.text((32, 22), text, font=font(24, bold=True), fill=(30, 24, 60), anchor="mm")
    return picture


def hatch(opened):
    """The hatch in the ceiling over the ladder (120 x 80): shut boards with an iron ring, or swung up on the
    night sky of the observatory above."""
    picture, draw = canvas(120, 80)
    if opened:
        draw.rectangle((6, 20, 114, 78), fill=(18, 20, 44), outline=OUTLINE, width=3)
        for x, y in ((30, 40), (70, 32), (96, 56), (48, 62)):
            draw.ellipse((x - 2, y - 2, x + 2, y + 2), fill=(250, 250, 210))
        shaded_box(draw, (6, 0, 114, 18), WOOD, bevel=2)
    else:
        shaded_box(draw, (6, 20, 114, 78), WOOD, bevel=3)
        for x in (34, 60, 86):
            draw.line([(x, 22), (x, 76)], fill=darker(WOOD, 0.4), width=2)
        draw.ellipse((48, 40, 72, 60), outline=IRON_DARK, width=4)
    return picture


def stair_gate(opened):
    """The iron gate across the stair up to the lamp room (200 x 260): bars and a lock plate, or swung open
    against the wall."""
    picture, draw = canvas(200, 260)
    if opened:
        shaded_box(draw, (0, 0, 26, 260), IRON, bevel=2)
        for y in range(20, 260, 40):
            draw.line([(4, y), (24, y + 10)], fill=IRON_DARK, width=3)
    else:
        for x in range(10, 200, 30):
            shaded_box(draw, (x, 0, x + 10, 260), IRON, bevel=2)
        for y in (20, 130, 240):
            shaded_box(draw, (0, y, 200, y + 12), IRON, bevel=2)
        shaded_box(draw, (80, 110, 124, 160), BRASS, radius=4)
        draw.ellipse((96, 124, 108, 136), fill=OUTLINE)
        draw.polygon([(99, 132), (105, 132), (106, 150), (98, 150)], fill=OUTLINE)
    return picture


CLOCKROOM_PICTURES = {
    "clockroom_background.png": clockroom_background,
    "clock_backplate.png": clock_backplate,
    "clock_gear.png": clock_gear,
    "clock_handle.png": clock_handle,
    "clock_pendulum_held.png": lambda: clock_pendulum(False),
    "clock_pendulum_free.png": lambda: clock_pendulum(True),
    "chime_bracket.png": chime_bracket,
    "chime_bell_great.png": lambda: chime_bell((150, 110, 40), [(200, 40, 40), (40, 80, 210)]),
    "chime_bell_red.png": lambda: chime_bell((176, 132, 60), [(200, 40, 40)]),
    "chime_bell_blue.png": lambda: chime_bell((176, 132, 60), [(40, 80, 210)]),
    "clock_dial.png": dial,
    "dial_xii.png": lambda: numeral("XII"),
    "dial_iii.png": lambda: numeral("III"),
    "dial_vi.png": lambda: numeral("VI"),
    "dial_ix.png": lambda: numeral("IX"),
    "clock_hatch_shut.png": lambda: hatch(False),
    "clock_hatch_open.png": lambda: hatch(True),
    "stair_gate_shut.png": lambda: stair_gate(False),
    "stair_gate_open.png": lambda: stair_gate(True),
}


def chime_bell(colour, ribbons):
    picture, draw = canvas(72, 96)
    bell(draw, (4, 0, 68, 96), colour, ribbons)
    return picture


def write_clockroom_art(folder):
    for name, draw in CLOCKROOM_PICTURES.items():
        draw().save(os.path.join(folder, name), optimize=True)
