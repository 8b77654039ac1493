"""The strategy-guide offer of the in-game menu (tools/make-demo-art.py calls write_art): the menu's small guide
button, an open guidebook with a red ribbon, the offer's panel with the same book drawn large beside the room
for its words, and the wooden plaque of its launch button. The engine writes every word from the dictionary,
so the pictures carry none."""
import os

from PIL import Image, ImageDraw

OUTLINE = (40, 22, 10, 255)


def shade(colour, factor):
    return tuple(max(0, min(255, int(c * factor))) for c in colour[:3]) + (255,)


def plate(draw, box, colour, radius, bevel):
    """A plate lit from the top left: a light rim above and left, a dark one below and right, an outline."""
    left, top, right, bottom = box
    draw.rounded_rectangle(box, radius=radius, fill=shade(colour, 0.6))
    draw.rounded_rectangle((left, top, right - bevel, bottom - bevel), radius=radius, fill=shade(colour, 1.3))
    draw.rounded_rectangle((left + bevel, top + bevel, right - bevel, bottom - bevel), radius=radius,
                           fill=shade(colour, 1.0))
    draw.rounded_rectangle(box, radius=radius, outline=OUTLINE, width=2)


def open_book(draw, cx, cy, half_width, height, cover):
    """An open book seen from above: a cloth cover, two cream pages bowing to the spine with ruled lines of
    text, and a red ribbon hanging from the spine."""
    top, bottom = cy - height // 2, cy + height // 2
    draw.rounded_rectangle((cx - half_width - 4 + 3, top - 3 + 3, cx + half_width + 4 + 3, bottom + 5 + 3),
                           radius=4, fill=(30, 18, 8, 140))
    draw.rounded_rectangle((cx - half_width - 4, top - 3, cx + half_width + 4, bottom + 5), radius=4,
                           fill=shade(cover, 1.0), outline=OUTLINE, width=2)
    for side in (-1, 1):
        outer = cx + side * half_width
        page = [(cx, top + 4), (outer, top), (outer, bottom), (cx, bottom + 2)]
        draw.polygon(page, fill=(244, 234, 206, 255) if side < 0 else (232, 220, 190, 255))
        draw.line([(cx, top + 4), (outer, top), (outer, bottom), (cx, bottom + 2)], fill=(120, 95, 60, 255),
                  width=1)
        step = max(4, height // 7)
        for y in range(top + step, bottom - step // 2, step):
            a, b = sorted((cx + side * 4, outer - side * 4))
            draw.line([(a, y), (b, y)], fill=(150, 130, 100, 255), width=1)
    # The spine's shadow, then the ribbon.
    draw.line([(cx, top + 4), (cx, bottom + 2)], fill=(110, 80, 50, 255), width=2)
    ribbon = max(3, half_width // 6)
    draw.polygon([(cx + 2, bottom), (cx + 2 + ribbon, bottom), (cx + 2 + ribbon, bottom + height // 3),
                  (cx + 2 + ribbon // 2, bottom + height // 3 - ribbon // 2), (cx + 2, bottom + height // 3)],
                 fill=(180, 30, 35, 255), outline=(90, 10, 15, 255))


def guide_button(over):
    """The in-game menu's guide button (48 x 48): the open guidebook on a round brass plate, brighter under
    the pointer."""
    image = Image.new("RGBA", (48, 48), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    brass = (200, 160, 80) if over else (170, 128, 60)
    draw.ellipse((3, 3, 47, 47), fill=(40, 24, 10, 150))
    draw.ellipse((0, 0, 44, 44), fill=shade(brass, 0.7))
    draw.ellipse((1, 1, 41, 41), fill=shade(brass, 1.25))
    draw.ellipse((3, 3, 41, 41), fill=shade(brass, 1.0), outline=OUTLINE, width=2)
    open_book(draw, 22, 19, 14, 16, (50, 110, 65) if over else (40, 90, 55))
    return image


def offer_panel():
    """The offer (480 x 300): a wooden frame round a parchment, the guidebook drawn open at its left."""
    image = Image.new("RGBA", (480, 300), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    plate(draw, (0, 0, 479, 299), (110, 70, 38), radius=18, bevel=6)
    draw.rounded_rectangle((16, 16, 463, 283), radius=12, fill=(236, 222, 186, 255), outline=(90, 60, 25, 255),
                           width=2)
    open_book(draw, 88, 150, 44, 70, (40, 90, 55))
    return image


def launch_plaque(over):
    """The launch button's plaque (200 x 48) with a gold rim, lighter under the pointer."""
    image = Image.new("RGBA", (200, 48), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    plate(draw, (0, 0, 199, 47), (150, 100, 55) if over else (120, 78, 40), radius=10, bevel=3)
    draw.rounded_rectangle((5, 5, 192, 40), radius=8, outline=(215, 175, 70, 255), width=1)
    return image


def write_art(folder):
    for name, make in (("menu_guide.png", lambda: guide_button(False)),
                       ("menu_guide_over.png", lambda: guide_button(True)),
                       ("dialog_guide_offer.png", offer_panel),
                       ("guide_offer_launch.png", lambda: launch_plaque(False)),
                       ("guide_offer_launch_over.png", lambda: launch_plaque(True))):
        make().save(os.path.join(folder, name))
