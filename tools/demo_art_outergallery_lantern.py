"""The outer gallery's storm lantern (make-demo-art.py calls `write_art(folder)`): a hurricane lamp standing on
the walkway, its globe dark, on its base the wick regulator's three brass dials under their red notches; one
dial (an arrow to turn to its notch, six ticks round it); the globe's flame once it burns, and the warm light
it throws over the gallery's far side.

Drawn with Pillow: every object is filled, shaded from the top left and outlined.
"""
import math
import os

from PIL import Image, ImageDraw, ImageFilter

from demo_art_clockroom import BRASS, IRON, IRON_DARK, OUTLINE, canvas, darker, lighter, shaded_box, shaded_disc

# The lantern prop (outergallery.xml's "StormLanternProp" at 90, 360) and its dials' middles in the picture.
LANTERN_SIZE = (200, 260)
DIAL_MIDDLES = ((50, 222), (100, 222), (150, 222))
DIAL_SIZE = 44


def storm_lantern():
    """The lamp (200 x 260): a wire bail and a cap on top, the glass globe between two iron guards, a brass
    fount below, and the base plate with the regulator's three red notches over its dials' seats."""
    picture, draw = canvas(*LANTERN_SIZE)
    # The bail and the cap.
    draw.arc((60, 0, 140, 60), 180, 360, fill=OUTLINE, width=6)
    draw.arc((60, 0, 140, 60), 180, 360, fill=lighter(IRON), width=3)
    shaded_box(draw, (64, 26, 136, 48), IRON, radius=8)
    # The globe: dark glass with a sheen, and the wick's dead stub inside.
    draw.ellipse((54, 44, 146, 168), fill=(40, 46, 52), outline=OUTLINE, width=3)
    draw.ellipse((66, 58, 134, 154), fill=(58, 66, 74))
    draw.arc((70, 60, 120, 150), 120, 220, fill=(170, 186, 200), width=4)
    draw.rectangle((96, 128, 104, 146), fill=(30, 24, 18), outline=OUTLINE)
    # The guards in front of the globe.
    for x in (62, 100, 138):
        draw.line([(x, 48), (x, 166)], fill=IRON_DARK, width=4)
    # The fount and the base plate.
    shaded_box(draw, (44, 164, 156, 196), BRASS, radius=10)
    shaded_box(draw, (14, 196, 186, 252), IRON, radius=6)
    for x, y in DIAL_MIDDLES:
        draw.ellipse((x - 24, y - 24, x + 24, y + 24), fill=darker(IRON, 0.5), outline=OUTLINE, width=2)
        draw.polygon([(x - 6, y - 30), (x + 6, y - 30), (x, y - 22)], fill=(210, 36, 28), outline=OUTLINE)
    return picture


def regulator_dial():
    """A dial (44 x 44, its middle the picture's): a brass disc with six ticks and a dark arrow pointing up,
    which belongs under its notch."""
    picture, draw = canvas(DIAL_SIZE, DIAL_SIZE)
    c = DIAL_SIZE // 2
    shaded_disc(draw, (c, c), c - 2, BRASS)
    for k in range(6):
        a = k * math.pi / 3 - math.pi / 2
        draw.line([(c + 14 * math.cos(a), c + 14 * math.sin(a)), (c + 19 * math.cos(a), c + 19 * math.sin(a))],
                  fill=OUTLINE, width=2)
    draw.polygon([(c, c - 17), (c - 7, c - 4), (c - 3, c - 4), (c - 3, c + 10), (c + 3, c + 10), (c + 3, c - 4),
                  (c + 7, c - 4)], fill=(40, 26, 14), outline=OUTLINE)
    shaded_disc(draw, (c, c), 4, IRON, width=1)
    return picture


def lantern_flame():
    """The globe alight (100 x 130, over the globe): a yellow flame over the wick and its glow in the glass."""
    picture = Image.new("RGBA", (100, 130), (0, 0, 0, 0))
    glow = Image.new("RGBA", (100, 130), (0, 0, 0, 0))
    ImageDraw.Draw(glow).ellipse((6, 10, 94, 124), fill=(255, 190, 80, 150))
    picture = Image.alpha_composite(picture, glow.filter(ImageFilter.GaussianBlur(10)))
    draw = ImageDraw.Draw(picture)
    draw.ellipse((38, 48, 62, 96), fill=(255, 150, 40), outline=(170, 70, 20), width=2)
    draw.ellipse((43, 58, 57, 92), fill=(255, 230, 120))
    draw.ellipse((47, 72, 53, 90), fill=(255, 255, 220))
    return picture


def far_side_light():
    """The lantern's light on the gallery's far side (400 x 300): a warm pool over the walkway's grating and the
    railing's posts, lit where the night hid them."""
    picture = Image.new("RGBA", (400, 300), (0, 0, 0, 0))
    pool = Image.new("RGBA", (400, 300), (0, 0, 0, 0))
    ImageDraw.Draw(pool).ellipse((20, 40, 380, 290), fill=(255, 196, 110, 110))
    picture = Image.alpha_composite(picture, pool.filter(ImageFilter.GaussianBlur(24)))
    draw = ImageDraw.Draw(picture)
    # The railing's posts caught by the light, their lit faces towards the lantern.
    for x in (66, 156, 246, 336):
        draw.rectangle((x, 30, x + 10, 160), fill=(150, 120, 90, 200), outline=(60, 44, 30, 220))
        draw.line([(x + 1, 32), (x + 1, 158)], fill=(255, 214, 150, 220), width=2)
    for y in (30, 80):
        draw.rectangle((0, y, 400, y + 10), fill=(140, 112, 84, 190), outline=(60, 44, 30, 210))
        draw.line([(0, y + 1), (400, y + 1)], fill=(255, 210, 140, 210), width=2)
    return picture


PICTURES = {
    "outergallery_storm_lantern.png": storm_lantern,
    "outergallery_lantern_dial.png": regulator_dial,
    "outergallery_lantern_flame.png": lantern_flame,
    "outergallery_far_side_light.png": far_side_light,
}


def write_art(folder):
    for name, draw in PICTURES.items():
        draw().save(os.path.join(folder, name), optimize=True)
