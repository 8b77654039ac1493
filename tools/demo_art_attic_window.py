"""The attic's round window (tools/make-demo-art.py calls write_art): grandfather's garden seen through it by
moonlight, and the grey dust over its glass that a click wipes away cell by cell. Both are 160 x 160, the size
of the window's frame in attic_background.png (the circle (432, 120)-(592, 280)), and clear outside it, so
that the frame drawn on the wall shows round them."""
import math
import os
import random

from PIL import Image, ImageDraw, ImageFilter

SIZE = 160
CENTRE = SIZE / 2
# The glass inside the frame's wooden ring (the background's inner circle, 446..578).
GLASS = 66
FRAME = (70, 46, 28, 255)
OUTLINE = (30, 18, 10, 255)


def round_mask(radius):
    mask = Image.new("L", (SIZE, SIZE), 0)
    ImageDraw.Draw(mask).ellipse((CENTRE - radius, CENTRE - radius, CENTRE + radius, CENTRE + radius), fill=255)
    return mask


def mullions(draw):
    """The window's cross of glazing bars, shaded on their lower right."""
    for offset, colour in ((2, (40, 26, 14, 255)), (0, (110, 76, 44, 255))):
        draw.rectangle((CENTRE - 3 + offset, CENTRE - GLASS, CENTRE + 3 + offset, CENTRE + GLASS), fill=colour)
        draw.rectangle((CENTRE - GLASS, CENTRE - 3 + offset, CENTRE + GLASS, CENTRE + 3 + offset), fill=colour)


def garden():
    """The garden below the house at night: a deep blue sky with the moon and a few stars, the dark line of
    the orchard's trees, the lawn silver in the moonlight with the gravel path curving to a sundial, and
    grandfather's rose bed in front."""
    image = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))
    scene = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 255))
    draw = ImageDraw.Draw(scene)
    for y in range(SIZE):
        t = y / (SIZE - 1)
        draw.line([(0, y), (SIZE, y)], fill=(int(18 + 40 * t), int(30 + 50 * t), int(78 + 60 * t), 255))
    rng = random.Random(7)
    for _ in range(14):
        x, y = rng.randint(10, 150), rng.randint(14, 60)
        draw.point((x, y), fill=(230, 230, 210, 255))
    draw.ellipse((96, 22, 124, 50), fill=(240, 236, 206, 255), outline=(190, 184, 150, 255))
    draw.ellipse((104, 28, 112, 36), fill=(214, 208, 178, 255))
    # The orchard: round crowns along the horizon, darker at their foot.
    for x, r in ((8, 18), (30, 22), (56, 16), (78, 20), (104, 17), (128, 22), (152, 18)):
        draw.ellipse((x - r, 78 - r, x + r, 78 + r), fill=(24, 52, 36, 255), outline=(10, 26, 16, 255))
        draw.ellipse((x - r // 2, 78 - r + 3, x + r // 3, 78 - r // 3), fill=(44, 84, 56, 255))
    # The lawn in the moonlight.
    for y in range(86, SIZE):
        t = (y - 86) / (SIZE - 86)
        draw.line([(0, y), (SIZE, y)], fill=(int(70 - 30 * t), int(120 - 40 * t), int(82 - 30 * t), 255))
    # The gravel path curving from the front to the sundial.
    path = [(60, SIZE), (100, SIZE), (92, 130), (84, 108), (80, 96), (72, 96), (70, 108), (66, 130)]
    draw.polygon(path, fill=(196, 184, 150, 255), outline=(110, 98, 70, 255))
    draw.rectangle((72, 84, 80, 98), fill=(170, 170, 160, 255), outline=(80, 80, 76, 255))
    draw.ellipse((68, 80, 84, 88), fill=(200, 200, 190, 255), outline=(80, 80, 76, 255))
    # The rose bed: red and pink blooms on dark leaves.
    for x, y, colour in ((24, 120, (200, 40, 60)), (36, 132, (230, 110, 140)), (18, 140, (190, 30, 50)),
                         (128, 124, (220, 70, 90)), (140, 136, (240, 140, 160)), (118, 142, (200, 40, 60))):
        draw.ellipse((x - 9, y - 7, x + 9, y + 7), fill=(20, 60, 30, 255))
        draw.ellipse((x - 5, y - 5, x + 5, y + 5), fill=colour + (255,), outline=(90, 10, 20, 255))
    mullions(draw)
    image.paste(scene, (0, 0), round_mask(GLASS))
    ImageDraw.Draw(image).ellipse((CENTRE - GLASS, CENTRE - GLASS, CENTRE + GLASS, CENTRE + GLASS),
                                  outline=OUTLINE, width=2)
    return image


def dust():
    """Years of dust on the glass: a grey-brown film, blotched and streaked, a cobweb across the upper right
    pane and the light behind it barely coming through."""
    layer = Image.new("RGBA", (SIZE, SIZE), (150, 138, 116, 255))
    draw = ImageDraw.Draw(layer)
    rng = random.Random(31)
    for _ in range(160):
        x, y = rng.randint(0, SIZE), rng.randint(0, SIZE)
        r = rng.randint(4, 14)
        grey = rng.randint(118, 176)
        draw.ellipse((x - r, y - r, x + r, y + r), fill=(grey, grey - 10, grey - 30, 255))
    layer = layer.filter(ImageFilter.GaussianBlur(3))
    draw = ImageDraw.Draw(layer)
    # Streaks where rain ran down the outside, and the light from the top left.
    for x in range(14, SIZE, 17):
        draw.line([(x, 20), (x + rng.randint(-4, 4), SIZE - 16)], fill=(170, 160, 138, 255), width=2)
    for y in range(SIZE):
        for x in range(0, SIZE, 1):
            if x + y < 90:
                r, g, b, a = layer.getpixel((x, y))
                layer.putpixel((x, y), (min(255, r + 14), min(255, g + 14), min(255, b + 12), a))
    # The cobweb in the upper right pane.
    hub = (CENTRE + 40, CENTRE - 40)
    for angle in range(0, 360, 45):
        a = math.radians(angle)
        draw.line([hub, (hub[0] + 30 * math.cos(a), hub[1] + 30 * math.sin(a))], fill=(214, 210, 200, 255))
    for r in (8, 16, 24):
        draw.ellipse((hub[0] - r, hub[1] - r, hub[0] + r, hub[1] + r), outline=(200, 196, 186, 255))
    mullions(draw)
    image = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))
    image.paste(layer, (0, 0), round_mask(GLASS))
    ImageDraw.Draw(image).ellipse((CENTRE - GLASS, CENTRE - GLASS, CENTRE + GLASS, CENTRE + GLASS),
                                  outline=OUTLINE, width=2)
    return image


PICTURES = {
    "attic_window_garden.png": garden,
    "attic_window_dust.png": dust,
}


def write_art(folder):
    for name, draw in PICTURES.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)
