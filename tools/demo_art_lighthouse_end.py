"""The pictures of the lighthouse's ending (make-demo-art.py calls `write(folder)`): grandfather's iron key of
the cellar's trap door (its bar icon and its presented picture) and the padlock that holds the trap door until
it comes, the bay seen from the point at night with the great lamp dark, the lamp's beam laid over it once it
burns, and the notice that ends the chapter.

Drawn with Pillow: every object is filled, shaded from the top left and outlined, so it reads at a glance.
"""

import math
import os

from demo_art_lighthouse import font, mix, shade, shaded_box, text, vertical_gradient


def iron_key(width, height):
    """Grandfather's trap door key: a ring bow of dark iron, a long shank and a two-toothed bit, a red tag."""
    from PIL import Image, ImageDraw
    scale = 4
    image = Image.new("RGBA", (width * scale, height * scale), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    s = min(width, height) * scale / 36.0
    cx, cy = width * scale / 2, height * scale / 2
    iron, dark, light = (92, 92, 104), (30, 30, 36), (170, 170, 186)
    bow = (cx - 15 * s, cy - 8 * s, cx - 1 * s, cy + 6 * s)
    draw.ellipse(bow, fill=iron, outline=dark, width=int(2 * s))
    draw.ellipse((cx - 11 * s, cy - 4 * s, cx - 5 * s, cy + 2 * s), fill=(0, 0, 0, 0), outline=dark,
                 width=int(1.5 * s))
    draw.arc((bow[0] + 2 * s, bow[1] + 2 * s, bow[2] - 2 * s, bow[3] - 2 * s), 180, 270, fill=light,
             width=int(1.5 * s))
    draw.rectangle((cx - 2 * s, cy - 2.5 * s, cx + 15 * s, cy + 1 * s), fill=iron, outline=dark, width=int(s))
    draw.line([(cx - 1 * s, cy - 1.8 * s), (cx + 14 * s, cy - 1.8 * s)], fill=light, width=int(s))
    draw.rectangle((cx + 9 * s, cy + 1 * s, cx + 11.5 * s, cy + 6 * s), fill=iron, outline=dark, width=int(s))
    draw.rectangle((cx + 13 * s, cy + 1 * s, cx + 15 * s, cy + 8 * s), fill=iron, outline=dark, width=int(s))
    # The tag on a string from the bow, so the key reads as grandfather's among the others.
    draw.line([(cx - 12 * s, cy + 4 * s), (cx - 13 * s, cy + 10 * s)], fill=(200, 190, 160), width=int(s))
    draw.polygon([(cx - 17 * s, cy + 10 * s), (cx - 9 * s, cy + 10 * s), (cx - 9 * s, cy + 16 * s),
                  (cx - 17 * s, cy + 16 * s)], fill=(190, 50, 40), outline=(80, 20, 15))
    return image.resize((width, height), Image.LANCZOS)


def padlock():
    """The padlock through the trap door's hasp: an iron body on a steel shackle, its keyhole dark."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (44, 56), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle((4, 2, 40, 9), fill=(70, 60, 50), outline=(25, 20, 15))
    draw.arc((10, 6, 34, 34), 180, 360, fill=(150, 150, 162), width=5)
    draw.line([(12, 20), (12, 28)], fill=(150, 150, 162), width=5)
    draw.line([(32, 20), (32, 28)], fill=(150, 150, 162), width=5)
    shaded_box(draw, (5, 24, 39, 53), (96, 90, 96), outline=(24, 22, 26), radius=5, bevel=3)
    draw.ellipse((18, 32, 26, 40), fill=(20, 18, 20))
    draw.polygon([(20, 38), (24, 38), (25, 47), (19, 47)], fill=(20, 18, 20))
    return image


def bay_at_night():
    """The bay from the point at night: the lighthouse on its rocks at the left, its lamp still dark, the sea
    under the stars and the harbour's lights along the far shore, where the ferry will come home."""
    from PIL import Image, ImageDraw
    image = Image.new("RGB", (1024, 768))
    draw = ImageDraw.Draw(image)
    vertical_gradient(draw, (0, 0, 1024, 430), (8, 12, 34), (36, 44, 84))
    for index in range(48):
        x = (index * 331 + 57) % 1024
        y = (index * 113) % 380
        size = 2 + index % 2
        draw.ellipse((x, y, x + size, y + size), fill=(232, 232, 250))
    draw.ellipse((820, 60, 880, 120), fill=(240, 236, 210), outline=(200, 196, 170))
    draw.ellipse((836, 58, 892, 114), fill=mix((8, 12, 34), (36, 44, 84), 0.2))
    vertical_gradient(draw, (0, 430, 1024, 768), (24, 34, 66), (6, 10, 24))
    for row in range(12):
        y = 450 + row * 26
        for column in range(9):
            x = (column * 131 + row * 47) % 1024
            draw.line([(x, y), (x + 40 + row * 3, y)], fill=(46, 60, 100), width=2)
    # The far shore and the harbour town's lights at its foot.
    draw.polygon([(560, 430), (640, 404), (760, 398), (900, 410), (1024, 402), (1024, 432), (560, 432)],
                 fill=(18, 22, 36), outline=(10, 12, 20))
    for index in range(14):
        x = 600 + index * 30
        y = 418 + (index * 7) % 10
        draw.ellipse((x, y, x + 5, y + 5), fill=(255, 210, 120))
        draw.line([(x + 2, y + 20), (x + 2, y + 34)], fill=(120, 96, 60), width=2)
    # The point's rocks and the tower on them.
    draw.polygon([(0, 520), (90, 470), (250, 462), (340, 500), (380, 560), (380, 768), (0, 768)],
                 fill=(38, 34, 38), outline=(14, 12, 14))
    for x, y in ((60, 520), (160, 500), (260, 530), (120, 600), (300, 620)):
        draw.polygon([(x, y), (x + 40, y - 18), (x + 80, y + 4), (x + 50, y + 22)], fill=(56, 52, 58),
                     outline=(20, 18, 20))
    draw.polygon([(140, 200), (232, 200), (258, 478), (114, 478)], fill=(226, 222, 214), outline=(40, 36, 34))
    for y in (270, 380):
        draw.polygon([(133, y), (239, y), (243, y + 36), (129, y + 36)], fill=(180, 46, 36),
                     outline=(90, 24, 20))
    draw.line([(150, 210), (126, 470)], fill=(246, 244, 238), width=6)
    draw.rectangle((124, 188, 248, 202), fill=(50, 50, 56), outline=(20, 20, 24))
    draw.rectangle((146, 132, 226, 188), fill=(46, 52, 70), outline=(40, 36, 34), width=3)
    for x in (166, 186, 206):
        draw.line([(x, 134), (x, 186)], fill=(30, 30, 36), width=2)
    draw.polygon([(136, 132), (186, 88), (236, 132)], fill=(56, 56, 62), outline=(20, 20, 24))
    draw.line([(186, 88), (186, 70)], fill=(40, 40, 46), width=3)
    return image


def beam_over_bay():
    """The great lamp burning, laid over the bay: the lantern's glass aglow and its beam swept out across the
    water towards the harbour, soft at its edges, with the light it throws on the sea below."""
    from PIL import Image, ImageDraw, ImageFilter
    image = Image.new("RGBA", (1024, 768), (0, 0, 0, 0))
    beam = Image.new("RGBA", (1024, 768), (0, 0, 0, 0))
    draw = ImageDraw.Draw(beam)
    for spread, alpha in ((120, 40), (86, 60), (56, 80), (28, 100)):
        draw.polygon([(226, 150 - spread * 0.12), (1024, 150 - spread), (1024, 210 + spread),
                      (226, 170 + spread * 0.12)], fill=(255, 236, 160, alpha))
    draw.ellipse((560, 500, 1000, 560), fill=(255, 230, 150, 46))
    beam = beam.filter(ImageFilter.GaussianBlur(6))
    image = Image.alpha_composite(image, beam)
    draw = ImageDraw.Draw(image)
    for radius, alpha in ((90, 50), (62, 80), (44, 120)):
        draw.ellipse((186 - radius, 160 - radius, 186 + radius, 160 + radius), fill=(255, 220, 120, alpha))
    draw.rectangle((146, 132, 226, 188), fill=(255, 222, 112), outline=(40, 36, 34), width=3)
    for x in (166, 186, 206):
        draw.line([(x, 134), (x, 186)], fill=(150, 110, 40), width=2)
    draw.ellipse((170, 144, 202, 176), fill=(255, 250, 228), outline=(240, 180, 80), width=2)
    return image


def chapter_end_panel():
    """The chapter's end: the great lamp burns, the ferry is home, the invitation kept; back to the menu."""
    from PIL import Image, ImageDraw
    width, height = 480, 300
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    shaded_box(draw, (0, 0, width - 1, height - 1), (110, 70, 38), outline=(35, 20, 8), radius=18, bevel=6)
    draw.rounded_rectangle((16, 16, width - 17, height - 17), radius=12, fill=(236, 222, 186),
                           outline=(90, 60, 25), width=2)
    text(draw, (240, 52), "The lamp burns", font(32, bold=True, serif=True), (70, 40, 15),
         shadow=(200, 180, 140))
    for row, line in enumerate(("Grandfather's light shines over the bay,", "the ferry comes home by it,",
                                "and his invitation is kept.", "You have finished the lighthouse.")):
        text(draw, (240, 100 + row * 28), line, font(19), (90, 60, 30), shadow=(235, 220, 190))
    # The tower at the panel's foot, lit, so the notice reads as the lighthouse's own.
    draw.polygon([(62, 222), (80, 222), (86, 274), (56, 274)], fill=(236, 232, 224), outline=(60, 50, 40))
    draw.polygon([(59, 242), (83, 242), (84, 252), (58, 252)], fill=(190, 50, 40))
    draw.rectangle((62, 208, 80, 222), fill=(255, 214, 96), outline=(60, 50, 40))
    draw.polygon([(80, 212), (160, 200), (160, 232)], fill=(255, 226, 140))
    return image


PICTURES = {
    "lighthouse_trap_key.png": lambda: iron_key(36, 36),
    "lighthouse_trap_key_large.png": lambda: iron_key(96, 88),
    "lighthouse_trapdoor_padlock.png": padlock,
    "lighthouse_end_bay.png": bay_at_night,
    "lighthouse_end_beam.png": beam_over_bay,
    "dialog_lighthouse_end.png": chapter_end_panel,
}


def write(folder):
    for name, draw in PICTURES.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)
