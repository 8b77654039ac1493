"""The library's rose window (tools/make-demo-art.py calls write_art): its stone frame let into the wall, the
lead ring of each of its three circles, and the panes of glass they hold, red, blue and gold, with the soft
light a pane shows when it sits in its own circle. The study's bookshelf: grandfather's eight bound volumes,
each a colour of its own with its number in gold on the spine, the sixth the key book with a brass key, and
the gold arrow that shows which way a book under the pointer slides."""
import math
import os

from PIL import Image, ImageDraw, ImageFilter

OUTLINE = (30, 24, 20, 255)
STONE = (150, 140, 124)
LEAD = (70, 72, 78)


def shade(colour, factor, alpha=255):
    return tuple(max(0, min(255, int(c * factor))) for c in colour[:3]) + (alpha,)


def rose_frame():
    """The stone frame (380 x 150): a long niche with rounded ends, its dressed stones lit from the upper left,
    and the night's dark glass behind the circles."""
    width, height = 380, 150
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((4, 6, width - 1, height - 1), radius=70, fill=(0, 0, 0, 80))
    for y in range(height - 4):
        factor = 1.2 - 0.45 * y / height
        draw.line([(0, y), (width - 5, y)], fill=shade(STONE, factor))
    mask = Image.new("L", (width, height), 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, width - 5, height - 5), radius=70, fill=255)
    clipped = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    clipped.paste(image, (0, 0), mask)
    image = clipped
    draw = ImageDraw.Draw(image)
    # The joints of the dressed stones round the niche.
    for angle in range(0, 360, 24):
        a = math.radians(angle)
        for cx in (72, width - 77):
            if (cx < width / 2 and math.cos(a) > 0.2) or (cx > width / 2 and math.cos(a) < -0.2):
                continue
            draw.line([(cx + 54 * math.cos(a), 72 + 54 * math.sin(a)), (cx + 70 * math.cos(a), 72 + 70 * math.sin(a))],
                      fill=shade(STONE, 0.6), width=2)
    for x in range(110, width - 110, 40):
        draw.line([(x, 2), (x, 16)], fill=shade(STONE, 0.6), width=2)
        draw.line([(x, height - 21), (x, height - 7)], fill=shade(STONE, 0.6), width=2)
    # The glass behind: the night sky, a little lighter at the bottom, inside the niche's rounded opening.
    sky = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    sky_draw = ImageDraw.Draw(sky)
    for y in range(16, height - 20):
        t = (y - 16) / (height - 36)
        sky_draw.line([(16, y), (width - 21, y)], fill=(int(22 + 18 * t), int(26 + 20 * t), int(50 + 30 * t), 255))
    inner = Image.new("L", (width, height), 0)
    ImageDraw.Draw(inner).rounded_rectangle((16, 16, width - 21, height - 21), radius=56, fill=255)
    image = Image.composite(sky, image, inner)
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((16, 16, width - 21, height - 21), radius=56, outline=OUTLINE, width=3)
    draw.rounded_rectangle((0, 0, width - 5, height - 5), radius=70, outline=OUTLINE, width=2)
    draw.arc((2, 2, 142, 142), 180, 270, fill=shade(STONE, 1.5), width=2)
    return image


def rose_ring():
    """One circle's lead came (140 x 140, its pivot in the middle): a ring of radius 55 with six spokes of
    lead to the slots, a dark outline and a light edge where the lamp catches it."""
    size = 140
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    c = size / 2
    for r, colour in ((59, OUTLINE), (57, shade(LEAD, 1.0)), (53, OUTLINE)):
        draw.ellipse((c - r, c - r, c + r, c + r), outline=colour, width=3 if colour != OUTLINE else 2)
    draw.arc((c - 57, c - 57, c + 57, c + 57), 200, 290, fill=shade(LEAD, 1.8), width=1)
    for k in range(6):
        a = math.radians(30 + 60 * k)
        draw.line([(c + 8 * math.sin(a), c - 8 * math.cos(a)), (c + 52 * math.sin(a), c - 52 * math.cos(a))],
                  fill=shade(LEAD, 0.9), width=3)
    draw.ellipse((c - 9, c - 9, c + 9, c + 9), fill=shade(LEAD, 1.1), outline=OUTLINE, width=2)
    draw.ellipse((c - 4, c - 5, c, c - 1), fill=shade(LEAD, 1.8))
    return image


def glass_pane(colour):
    """A round pane of stained glass (30 x 30): deep at its rim, bright towards the upper left, a highlight
    streak, and a lead outline."""
    size = 30
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for r in range(13, 0, -1):
        factor = 0.55 + 0.6 * (1 - r / 13)
        off = (13 - r) * 0.25
        draw.ellipse((15 - r - off, 15 - r - off, 15 + r - off, 15 + r - off), fill=shade(colour, factor, 235))
    draw.arc((7, 6, 21, 20), 200, 260, fill=(255, 255, 255, 200), width=2)
    draw.ellipse((1, 1, 28, 28), outline=OUTLINE, width=2)
    return image


def glass_light():
    """The light of a pane in its own circle (30 x 30): a soft white glow, brightest in the middle."""
    size = 30
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for r in range(14, 0, -1):
        draw.ellipse((15 - r, 15 - r, 15 + r, 15 + r), fill=(255, 248, 220, int(90 * (1 - r / 14) ** 1.5)))
    return image.filter(ImageFilter.GaussianBlur(1))


BOOK_COLOURS = [(150, 40, 40), (44, 86, 150), (50, 110, 60), (120, 70, 140), (170, 110, 40), (90, 60, 36),
                (40, 120, 130), (150, 60, 100)]
NUMERALS = ["I", "II", "III", "IV", "V", "VI", "VII", "VIII"]


def shelf_book(number):
    """One of the bookshelf's volumes (40 x 56), standing: a leather spine shaded from its lit left edge to its
    round right, gold bands at head and foot, its numeral in gold between them; the sixth, the key book, wears a
    brass key under its numeral."""
    width, height = 40, 56
    colour = BOOK_COLOURS[number - 1]
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for x in range(1, width - 1):
        t = x / (width - 1)
        factor = 1.35 - 0.75 * t if t > 0.2 else 1.0 + 1.5 * t
        draw.line([(x, 1), (x, height - 2)], fill=shade(colour, factor))
    gold = (226, 190, 96, 255)
    for band in (5, height - 10):
        draw.rectangle((3, band, width - 5, band + 2), fill=gold)
        draw.line([(3, band + 3), (width - 5, band + 3)], fill=shade(colour, 0.5))
    from PIL import ImageFont
    try:
        font = ImageFont.truetype("DejaVuSerif-Bold.ttf", 11 if len(NUMERALS[number - 1]) < 4 else 9)
    except OSError:
        font = ImageFont.load_default()
    draw.text((width / 2 - 1, 19), NUMERALS[number - 1], font=font, fill=(40, 24, 10, 255), anchor="mm")
    draw.text((width / 2 - 2, 18), NUMERALS[number - 1], font=font, fill=gold, anchor="mm")
    if number == 6:
        # The key: a ring bow, a shank and two bits, brass with a dark outline.
        draw.ellipse((13, 27, 23, 37), outline=OUTLINE, width=3)
        draw.ellipse((14, 28, 22, 36), outline=(214, 176, 70, 255), width=2)
        draw.rectangle((17, 36, 20, 47), fill=(214, 176, 70, 255), outline=OUTLINE)
        draw.rectangle((20, 42, 25, 44), fill=(214, 176, 70, 255), outline=OUTLINE)
    draw.rounded_rectangle((0, 0, width - 1, height - 1), radius=3, outline=OUTLINE, width=2)
    return image


def shelf_arrow():
    """The arrow over a book (24 x 16, pointing right; the puzzle turns it): a gold head and shaft with a dark
    outline and a light upper edge."""
    width, height = 24, 16
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    points = [(1, 5), (13, 5), (13, 1), (22, 8), (13, 15), (13, 11), (1, 11)]
    draw.polygon(points, fill=(236, 196, 84, 255), outline=OUTLINE)
    draw.line([(2, 6), (13, 6), (14, 3)], fill=(255, 240, 180, 255), width=1)
    return image


PICTURES = {
    "library_rose_frame.png": rose_frame,
    "library_rose_ring.png": rose_ring,
    "library_glass_red.png": lambda: glass_pane((214, 48, 40)),
    "library_glass_blue.png": lambda: glass_pane((52, 92, 210)),
    "library_glass_gold.png": lambda: glass_pane((232, 182, 48)),
    "library_glass_light.png": glass_light,
}
PICTURES["study_book_arrow.png"] = shelf_arrow
for _n in range(1, 9):
    PICTURES["study_book_%d.png" % _n] = (lambda n: lambda: shelf_book(n))(_n)


def write_art(folder):
    for name, make in PICTURES.items():
        make().save(os.path.join(folder, name), optimize=True)
