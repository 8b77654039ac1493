"""The hall's wall safe beside the big door (tools/make-demo-art.py calls write_art): its steel box round the
door's lever, its outer door with the plate of three brass buttons over the lock, the door swung open, and
the buttons dull, hovered and lit."""
import os

from PIL import Image, ImageDraw

STEEL = (112, 118, 128)
STEEL_DARK = (52, 56, 64)
OUTLINE = (24, 26, 30, 255)
BRASS = (186, 142, 58)


def shade(colour, factor, alpha=255):
    return tuple(max(0, min(255, int(c * factor))) for c in colour[:3]) + (alpha,)


def steel_panel(draw, box, light_from_left=True):
    """A steel plate shaded from its lit edge to its dark one, with a light rim and a dark outline."""
    left, top, right, bottom = box
    span = max(1, right - left)
    for x in range(left, right + 1):
        t = (x - left) / span
        factor = 1.25 - 0.5 * t if light_from_left else 0.75 + 0.5 * t
        draw.line([(x, top), (x, bottom)], fill=shade(STEEL, factor))
    draw.line([(left + 2, top + 2), (right - 2, top + 2)], fill=shade(STEEL, 1.5))
    draw.rectangle(box, outline=OUTLINE, width=2)


def rivet(draw, x, y):
    draw.ellipse((x - 3, y - 3, x + 3, y + 3), fill=shade(STEEL, 0.7), outline=OUTLINE)
    draw.point((x - 1, y - 1), fill=shade(STEEL, 1.7))


def safe_box():
    """The box let into the wall (112 x 152): a thick steel frame round a dark recess, where the lever stands."""
    image = Image.new("RGBA", (112, 152), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    steel_panel(draw, (0, 0, 111, 151))
    draw.rectangle((10, 10, 101, 141), fill=(26, 22, 20, 255), outline=OUTLINE, width=2)
    for y in range(12, 140):
        # The recess is darkest at the back: a soft shadow under the frame's top and left edges.
        depth = min(1.0, (y - 12) / 30.0)
        draw.line([(12, y), (99, y)], fill=shade((60, 52, 46), 0.5 + 0.5 * depth))
    draw.line([(12, 12), (12, 139)], fill=(12, 10, 10, 255), width=3)
    for x, y in ((5, 5), (106, 5), (5, 146), (106, 146)):
        rivet(draw, x, y)
    return image


def safe_door():
    """The outer door, shut (112 x 152): riveted steel, a brass plate across its top with three round sockets
    for the buttons, the lock's round dial with its ticks below, and a handle."""
    image = Image.new("RGBA", (112, 152), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle((4, 6, 111, 151), fill=(0, 0, 0, 70))
    steel_panel(draw, (0, 0, 107, 147))
    draw.rectangle((6, 6, 101, 141), outline=shade(STEEL, 0.6), width=1)
    for x, y in ((8, 8), (99, 8), (8, 139), (99, 139)):
        rivet(draw, x, y)
    plate = (10, 12, 97, 52)
    draw.rounded_rectangle(plate, radius=6, fill=shade(BRASS, 0.95), outline=(80, 56, 18, 255), width=2)
    draw.line([(14, 15), (93, 15)], fill=shade(BRASS, 1.3), width=2)
    for cx in (28, 56, 84):
        draw.ellipse((cx - 16, 30 - 16, cx + 16, 30 + 16), fill=shade(BRASS, 0.55), outline=(70, 46, 12, 255))
    centre = (54, 96)
    draw.ellipse((centre[0] - 24, centre[1] - 24, centre[0] + 24, centre[1] + 24), fill=shade(STEEL, 0.55),
                 outline=OUTLINE, width=2)
    draw.ellipse((centre[0] - 18, centre[1] - 18, centre[0] + 18, centre[1] + 18), fill=shade(STEEL, 1.1),
                 outline=OUTLINE, width=2)
    import math
    for i in range(12):
        angle = i * math.pi / 6
        inner, outer = (12, 17) if i % 3 else (9, 17)
        draw.line([(centre[0] + inner * math.sin(angle), centre[1] - inner * math.cos(angle)),
                   (centre[0] + outer * math.sin(angle), centre[1] - outer * math.cos(angle))], fill=OUTLINE)
    draw.ellipse((centre[0] - 5, centre[1] - 5, centre[0] + 5, centre[1] + 5), fill=shade(BRASS, 1.0), outline=OUTLINE)
    draw.rectangle((84, 110, 94, 134), fill=shade(STEEL, 0.8), outline=OUTLINE, width=2)
    draw.line([(86, 112), (86, 132)], fill=shade(STEEL, 1.5))
    return image


def safe_door_open():
    """The outer door swung open to the left, seen on its edge (24 x 152): its thickness and hinges."""
    image = Image.new("RGBA", (24, 152), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.polygon([(0, 10), (21, 0), (21, 151), (0, 141)], fill=shade(STEEL, 0.85), outline=OUTLINE)
    draw.polygon([(16, 2), (21, 0), (21, 151), (16, 149)], fill=shade(STEEL, 0.55), outline=OUTLINE)
    for y in (24, 124):
        draw.rectangle((19, y, 23, y + 10), fill=shade(STEEL, 0.5), outline=OUTLINE)
    draw.ellipse((5, 66, 12, 86), fill=shade(BRASS, 0.8), outline=OUTLINE)
    return image


def safe_button(state):
    """A round brass push button (28 x 28): dull and dark when off, a little brighter under the pointer, lit
    with a warm glow at its heart when on."""
    image = Image.new("RGBA", (28, 28), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    factor = {"off": 0.75, "over": 0.95, "lit": 1.2}[state]
    if state == "lit":
        for radius, alpha in ((14, 60), (12, 110)):
            draw.ellipse((14 - radius, 14 - radius, 14 + radius - 1, 14 + radius - 1), fill=(255, 220, 120, alpha))
    draw.ellipse((3, 3, 24, 24), fill=shade(BRASS, factor * 0.7), outline=OUTLINE, width=2)
    draw.ellipse((6, 5, 21, 20), fill=shade(BRASS, factor))
    draw.arc((7, 6, 19, 18), 200, 290, fill=shade(BRASS, factor * 1.5), width=2)
    if state == "lit":
        draw.ellipse((10, 9, 17, 16), fill=(255, 246, 200, 255))
    return image


PICTURES = {
    "hall_safe_box.png": safe_box,
    "hall_safe_door.png": safe_door,
    "hall_safe_door_open.png": safe_door_open,
    "hall_safe_button.png": lambda: safe_button("off"),
    "hall_safe_button_over.png": lambda: safe_button("over"),
    "hall_safe_button_lit.png": lambda: safe_button("lit"),
}


def write_art(folder):
    for name, draw in PICTURES.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)
