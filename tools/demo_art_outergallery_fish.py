"""The outer gallery's fish plate (make-demo-art.py calls `write_art(folder)`).

Grandfather's round brass plate on the ledge beyond the rail gate, the trap door's key hung behind it: a fish
engraved across its face, cut into three rings that turn apart (the outer one in eighths, the middle one in
sixths the other way, the inner one in quarters). The small plate as it hangs on the ledge, the plate brought
up close (its rim and its backing), the three rings each carrying its slice of the one fish picture, the brass
knob under each ring that turns it, and the plate swung open on its hinge; beside the plate its catch, a brass
bar of three studs (each stud dark, under the pointer and lit) that must all shine before the plate lets go.

Drawn with Pillow: every object is filled, shaded from the top left and outlined.
"""
import math
import os

from PIL import Image, ImageDraw

from demo_art_clockroom import BRASS, BRASS_DARK, IRON_DARK, OUTLINE, canvas, darker, lighter, shaded_disc

# outergallery.xml's rings: their diameters, from the outermost in, all about one middle.
PLATE = 300
RINGS = (280, 190, 100)
KNOB = 56
SCALE_BLUE = (70, 120, 150)
FIN_RED = (190, 80, 50)


def fish_face(size):
    """The whole engraving on a brass ground (size x size): a fish swimming left, its body shaded and scaled,
    its tail, fins, gill line and eye, and a ring of waves round it, so that every ring carries some of it."""
    picture, draw = canvas(size, size)
    c = size / 2
    draw.ellipse((0, 0, size - 1, size - 1), fill=BRASS)
    for step in range(int(c), 0, -3):
        t = 1.0 - step / c
        shade = tuple(min(255, int(v * (0.8 + 0.45 * t))) for v in BRASS)
        off = -0.18 * (c - step)
        draw.ellipse((c - step + off, c - step + off, c + step + off, c + step + off), fill=shade)
    # The waves round the fish: the outer ring's share.
    for r in (int(c) - 14, int(c) - 30):
        for a in range(0, 360, 30):
            x0 = c + r * math.cos(math.radians(a))
            y0 = c + r * math.sin(math.radians(a))
            draw.arc((x0 - 9, y0 - 9, x0 + 9, y0 + 9), a, a + 180, fill=BRASS_DARK, width=2)
    # The body, the tail at the right and the head at the left.
    body = (c - 118, c - 52, c + 82, c + 52)
    draw.ellipse(body, fill=darker(SCALE_BLUE, 0.8), outline=OUTLINE, width=3)
    draw.ellipse((c - 112, c - 48, c + 74, c + 30), fill=SCALE_BLUE)
    draw.ellipse((c - 96, c - 42, c + 20, c - 8), fill=lighter(SCALE_BLUE))
    tail = [(c + 74, c), (c + 132, c - 46), (c + 120, c), (c + 132, c + 46)]
    draw.polygon(tail, fill=FIN_RED, outline=OUTLINE)
    draw.polygon([(c - 20, c - 50), (c + 20, c - 82), (c + 40, c - 46)], fill=FIN_RED, outline=OUTLINE)
    draw.polygon([(c - 10, c + 50), (c + 16, c + 76), (c + 30, c + 48)], fill=FIN_RED, outline=OUTLINE)
    for row in range(-2, 3):
        for col in range(-3, 4):
            x = c + col * 22 + (row % 2) * 11
            y = c + row * 18
            if (x - (c - 18)) ** 2 / 95 ** 2 + (y - c) ** 2 / 46 ** 2 < 1 and x > c - 70:
                draw.arc((x - 10, y - 10, x + 10, y + 10), 100, 260, fill=darker(SCALE_BLUE, 0.55), width=2)
    draw.arc((c - 96, c - 40, c - 40, c + 40), 300, 60, fill=OUTLINE, width=3)
    shaded_disc(draw, (int(c - 86), int(c - 12)), 11, (245, 240, 225))
    draw.ellipse((c - 90, c - 16, c - 82, c - 8), fill=OUTLINE)
    draw.ellipse((0, 0, size - 1, size - 1), outline=OUTLINE, width=2)
    return picture


def ring(outer, inner):
    """One ring of the engraving (outer x outer): the face's middle cut to the band between the radii, a dark
    groove at each edge so that the cut shows."""
    face = fish_face(RINGS[0])
    left = (RINGS[0] - outer) // 2
    picture = face.crop((left, left, left + outer, left + outer))
    mask = Image.new("L", (outer, outer), 0)
    md = ImageDraw.Draw(mask)
    md.ellipse((0, 0, outer - 1, outer - 1), fill=255)
    if inner:
        c = outer // 2
        md.ellipse((c - inner, c - inner, c + inner, c + inner), fill=0)
    picture.putalpha(mask)
    draw = ImageDraw.Draw(picture)
    draw.ellipse((1, 1, outer - 2, outer - 2), outline=OUTLINE, width=3)
    if inner:
        c = outer // 2
        draw.ellipse((c - inner - 1, c - inner - 1, c + inner + 1, c + inner + 1), outline=BRASS_DARK, width=2)
    # A small notch on the rim at the top: where each ring's home lies under the plate's mark.
    draw.polygon([(outer // 2 - 5, 2), (outer // 2 + 5, 2), (outer // 2, 10)], fill=OUTLINE)
    return picture


def plate_back():
    """The plate brought up close (300 x 300): an iron rim round a dark brass well the rings lie in, and the
    red mark at the top where every ring's notch belongs."""
    picture, draw = canvas(PLATE, PLATE)
    shaded_disc(draw, (PLATE // 2, PLATE // 2), PLATE // 2 - 2, IRON_DARK)
    draw.ellipse((8, 8, PLATE - 8, PLATE - 8), fill=darker(BRASS, 0.45), outline=OUTLINE, width=2)
    for a in range(0, 360, 45):
        x = PLATE / 2 + 143 * math.cos(math.radians(a))
        y = PLATE / 2 + 143 * math.sin(math.radians(a))
        shaded_disc(draw, (int(x), int(y)), 4, BRASS)
    draw.polygon([(PLATE // 2 - 9, 0), (PLATE // 2 + 9, 0), (PLATE // 2, 14)], fill=(210, 40, 30), outline=OUTLINE)
    return picture


def knob():
    """A ring's brass knob (56 x 56): a fluted boss with a curved arrow round it, the way its ring turns."""
    picture, draw = canvas(KNOB, KNOB)
    shaded_disc(draw, (KNOB // 2, KNOB // 2), KNOB // 2 - 3, BRASS)
    for a in range(0, 360, 30):
        x = KNOB / 2 + 20 * math.cos(math.radians(a))
        y = KNOB / 2 + 20 * math.sin(math.radians(a))
        draw.line([(KNOB / 2, KNOB / 2), (x, y)], fill=BRASS_DARK, width=1)
    shaded_disc(draw, (KNOB // 2, KNOB // 2), 9, lighter(BRASS, 1.1))
    return picture


def small_plate(opened):
    """The plate as it hangs on the ledge (48 x 48); open, swung aside on its hinge over the key's hook."""
    picture, draw = canvas(48, 48)
    if opened:
        draw.ellipse((14, 14, 34, 34), fill=darker(BRASS, 0.4), outline=OUTLINE, width=2)
        draw.line([(24, 16), (24, 24)], fill=IRON_DARK, width=3)
        draw.ellipse((0, 6, 14, 42), fill=BRASS_DARK, outline=OUTLINE, width=2)
        return picture
    small = fish_face(RINGS[0]).resize((44, 44), Image.LANCZOS)
    picture.paste(small, (2, 2), small)
    draw.ellipse((1, 1, 46, 46), outline=OUTLINE, width=2)
    return picture


def catch_plate():
    """The plate's catch (200 x 140): an iron bar riveted to the ledge's wall, a brass strip along it with three
    sockets for the studs, and the bolt at its left end that shoots into the plate's rim."""
    picture, draw = canvas(200, 140)
    draw.rounded_rectangle((4, 30, 196, 110), radius=10, fill=darker(IRON_DARK, 0.8), outline=OUTLINE, width=2)
    draw.rounded_rectangle((10, 36, 190, 104), radius=8, fill=IRON_DARK)
    draw.rounded_rectangle((18, 46, 182, 94), radius=6, fill=BRASS_DARK, outline=OUTLINE, width=2)
    draw.rounded_rectangle((20, 48, 178, 70), radius=6, fill=BRASS)
    for x in (40, 100, 160):
        draw.ellipse((x - 22, 70 - 22, x + 22, 70 + 22), fill=darker(BRASS, 0.5), outline=OUTLINE, width=2)
    for x, y in ((12, 40), (188, 40), (12, 100), (188, 100)):
        shaded_disc(draw, (x, y), 4, BRASS)
    draw.rectangle((0, 62, 8, 78), fill=BRASS_DARK, outline=OUTLINE)
    return picture


def catch_stud(state):
    """A stud of the catch (40 x 40): a domed brass button, brighter under the pointer, and lit a warm amber
    with a glow round it once pressed home."""
    picture, draw = canvas(40, 40)
    if state == "lit":
        draw.ellipse((0, 0, 39, 39), fill=(255, 200, 80, 110))
        shaded_disc(draw, (20, 20), 15, (250, 180, 60))
        draw.ellipse((12, 10, 20, 16), fill=(255, 245, 210))
        return picture
    shaded_disc(draw, (20, 20), 15, lighter(BRASS, 1.15) if state == "over" else darker(BRASS, 0.85))
    draw.ellipse((12, 10, 19, 15), fill=lighter(BRASS, 1.3))
    return picture


FISH_PICTURES = {
    "fish_catch_plate.png": catch_plate,
    "fish_catch_stud.png": lambda: catch_stud("up"),
    "fish_catch_stud_over.png": lambda: catch_stud("over"),
    "fish_catch_stud_lit.png": lambda: catch_stud("lit"),
    "outergallery_fish_plate.png": lambda: small_plate(False),
    "outergallery_fish_plate_open.png": lambda: small_plate(True),
    "fish_plate_back.png": plate_back,
    "fish_ring_outer.png": lambda: ring(RINGS[0], RINGS[1] // 2),
    "fish_ring_middle.png": lambda: ring(RINGS[1], RINGS[2] // 2),
    "fish_ring_inner.png": lambda: ring(RINGS[2], 0),
    "fish_knob.png": knob,
}


def write_art(folder):
    for name, draw in FISH_PICTURES.items():
        draw().save(os.path.join(folder, name), optimize=True)
