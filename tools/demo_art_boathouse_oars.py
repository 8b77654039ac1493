"""The boathouse's rack of oars at the foot of the wall below the shooting range: the rack with its oars
mixed up, its close-up (an upright rack of three oars, red, blue and green, each cut across its middle into
a handle and a blade), the six halves, and the boat's oar it gives. Called by make-demo-art.py."""

import os

from PIL import Image, ImageDraw

from demo_art_courtyard import rgba, scaled, shaded_box

OAR_COLOURS = [(200, 56, 44), (52, 92, 180), (60, 150, 70)]
WOOD = (196, 150, 96)


def rack():
    """The rack lying at the wall's foot (192 x 80): two pegged rails, three oars across them mixed end to end."""
    image, draw = rgba(192, 80)
    for x in (20, 160):
        shaded_box(draw, (x, 2, x + 12, 78), (110, 76, 44), (50, 30, 12), bevel=2)
    for k, (colour, blade_colour) in enumerate(((0, 1), (1, 2), (2, 0))):
        y = 14 + k * 22
        draw.rounded_rectangle((4, y, 120, y + 8), radius=4, fill=WOOD, outline=scaled(WOOD, 0.45))
        draw.rectangle((60, y, 76, y + 8), fill=OAR_COLOURS[colour], outline=scaled(OAR_COLOURS[colour], 0.4))
        draw.polygon([(118, y - 4), (188, y - 2), (188, y + 10), (118, y + 12)], fill=WOOD,
                     outline=scaled(WOOD, 0.45))
        draw.rectangle((150, y - 2, 186, y + 10), fill=OAR_COLOURS[blade_colour])
    for x in (20, 160):
        draw.rectangle((x, 30, x + 12, 36), fill=(80, 54, 30))
    return image


def rack_empty():
    image, draw = rgba(192, 80)
    for x in (20, 160):
        shaded_box(draw, (x, 2, x + 12, 78), (110, 76, 44), (50, 30, 12), bevel=2)
    for k in range(2):
        y = 14 + k * 22
        draw.rounded_rectangle((4, y, 188, y + 8), radius=4, fill=WOOD, outline=scaled(WOOD, 0.45))
    return image


def frame():
    """The upright rack close (320 x 380): a dark plank back, top and bottom rails, a peg for each oar."""
    image = Image.new("RGBA", (320, 380))
    draw = ImageDraw.Draw(image)
    shaded_box(draw, (0, 0, 319, 379), (96, 66, 40), (40, 24, 10), radius=6, bevel=5)
    for x in range(14, 306, 36):
        draw.line([(x, 12), (x, 366)], fill=(80, 54, 32), width=2)
    for y in (24, 336):
        shaded_box(draw, (10, y, 310, y + 20), (140, 100, 60), (50, 30, 12), bevel=3)
    return image


def half(colour, blade):
    """One oar's half (80 x 140): the handle with its grip and coloured band, or the blade with its tip."""
    image, draw = rgba(80, 140)
    if blade:
        draw.rectangle((34, 0, 46, 40), fill=WOOD, outline=scaled(WOOD, 0.45))
        draw.polygon([(30, 36), (50, 36), (62, 60), (62, 132), (40, 139), (18, 132), (18, 60)], fill=WOOD,
                     outline=scaled(WOOD, 0.4))
        draw.polygon([(18, 100), (62, 100), (62, 132), (40, 139), (18, 132)], fill=colour,
                     outline=scaled(colour, 0.4))
        draw.line([(40, 44), (40, 128)], fill=scaled(WOOD, 0.7), width=2)
        draw.line([(24, 64), (24, 96)], fill=scaled(WOOD, 1.25), width=3)
    else:
        draw.rounded_rectangle((32, 2, 48, 40), radius=7, fill=scaled(WOOD, 0.8), outline=scaled(WOOD, 0.4))
        draw.rectangle((34, 38, 46, 139), fill=WOOD, outline=scaled(WOOD, 0.45))
        draw.rectangle((33, 84, 47, 108), fill=colour, outline=scaled(colour, 0.4))
        draw.line([(37, 42), (37, 136)], fill=scaled(WOOD, 1.25), width=2)
    return image


def oar_item():
    """The boat's oar as the bar shows it (64 x 64): the blue oar laid corner to corner."""
    full = Image.new("RGBA", (80, 280), (0, 0, 0, 0))
    full.alpha_composite(half(OAR_COLOURS[1], False), (0, 0))
    full.alpha_composite(half(OAR_COLOURS[1], True), (0, 140))
    turned = full.rotate(-45, resample=Image.BICUBIC, expand=True)
    return turned.resize((64, 64), Image.LANCZOS)


PICTURES = {
    "boathouse_oar_rack.png": rack,
    "boathouse_oar_rack_empty.png": rack_empty,
    "boathouse_oars_frame.png": frame,
    "boathouse_oar.png": oar_item,
}
for _k, _name in enumerate(("red", "blue", "green")):
    PICTURES["boathouse_oar_%s_handle.png" % _name] = (lambda c: lambda: half(c, False))(OAR_COLOURS[_k])
    PICTURES["boathouse_oar_%s_blade.png" % _name] = (lambda c: lambda: half(c, True))(OAR_COLOURS[_k])


def write(folder):
    for name, draw in PICTURES.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)


if __name__ == "__main__":
    import sys
    write(sys.argv[1] if len(sys.argv) > 1 else
          os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "demo", "Game"))
