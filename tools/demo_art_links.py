"""The main menu's ways out of the game, drawn for tools/make-demo-art.py: the "Website" link with a globe, the
"Write to us" link with a sealed envelope, and the "Offline" badge, a cloud under a red "no" sign. The engine writes
each caption over its picture from the dictionary, so the pictures carry no words.
"""

import os

LINK_SIZE = (224, 48)
BADGE_SIZE = (160, 44)


def shaded_plate(draw, box, colour, outline, radius, pressed=False):
    """A plate lit from the top left (a light rim above and left, a dark one below and right), sunk when pressed."""
    left, top, right, bottom = box
    light = tuple(min(255, int(c * 1.35)) for c in colour)
    dark = tuple(int(c * 0.6) for c in colour)
    if pressed:
        draw.rounded_rectangle(box, radius=radius, fill=dark)
        draw.rounded_rectangle((left + 3, top + 3, right, bottom), radius=radius, fill=colour)
    else:
        draw.rounded_rectangle(box, radius=radius, fill=dark)
        draw.rounded_rectangle((left, top, right - 3, bottom - 3), radius=radius, fill=light)
        draw.rounded_rectangle((left + 3, top + 3, right - 3, bottom - 3), radius=radius, fill=colour)
    draw.rounded_rectangle(box, radius=radius, outline=outline, width=2)


def globe(draw, cx, cy, r):
    """A blue globe with green land, its meridian and parallels, lit from the top left."""
    draw.ellipse((cx - r, cy - r, cx + r, cy + r), fill=(40, 90, 170))
    draw.ellipse((cx - r + 3, cy - r + 2, cx + r - 7, cy + r - 8), fill=(70, 130, 210))
    # Two lands: one in the west, one reaching down from the north-east.
    draw.polygon([(cx - r + 4, cy - 4), (cx - 6, cy - r + 6), (cx - 2, cy + 2), (cx - 8, cy + r - 5)],
                 fill=(70, 150, 70))
    draw.polygon([(cx + 3, cy - r + 3), (cx + r - 3, cy - 6), (cx + r - 6, cy + 6), (cx + 5, cy + 2)],
                 fill=(60, 135, 60))
    draw.ellipse((cx - r // 2, cy - r, cx + r // 2, cy + r), outline=(210, 230, 255), width=1)
    draw.line([(cx, cy - r), (cx, cy + r)], fill=(210, 230, 255), width=1)
    for dy in (-r // 2, 0, r // 2):
        half = int((r * r - dy * dy) ** 0.5)
        draw.line([(cx - half, cy + dy), (cx + half, cy + dy)], fill=(210, 230, 255), width=1)
    draw.ellipse((cx - r // 2 - 2, cy - r + 3, cx - r // 2 + 4, cy - r + 9), fill=(235, 245, 255))
    draw.ellipse((cx - r, cy - r, cx + r, cy + r), outline=(20, 30, 60), width=2)


def envelope(draw, left, top, width, height):
    """A cream envelope, its flap shut by a red wax seal."""
    right, bottom = left + width, top + height
    draw.rectangle((left + 2, top + 2, right + 2, bottom + 2), fill=(30, 20, 15))
    draw.rectangle((left, top, right, bottom), fill=(236, 222, 186))
    draw.polygon([(left, bottom), (left + width // 2, top + height // 2), (right, bottom)], fill=(222, 204, 160))
    draw.polygon([(left, top), (left + width // 2, top + height * 3 // 5), (right, top)], fill=(214, 194, 148))
    draw.line([(left, top), (left + width // 2, top + height * 3 // 5), (right, top)], fill=(120, 90, 50),
              width=1)
    cx, cy = left + width // 2, top + height * 3 // 5
    draw.ellipse((cx - 5, cy - 5, cx + 5, cy + 5), fill=(170, 30, 30), outline=(90, 10, 10))
    draw.ellipse((cx - 3, cy - 4, cx, cy - 1), fill=(220, 90, 80))
    draw.rectangle((left, top, right, bottom), outline=(80, 55, 30), width=2)


def cut_cloud(draw, cx, cy):
    """A grey cloud, lit from above, under a red "no" sign: no way to the network."""
    for box in ((cx - 18, cy - 6, cx + 2, cy + 10), (cx - 8, cy - 14, cx + 14, cy + 8),
                (cx + 4, cy - 6, cx + 22, cy + 10)):
        draw.ellipse((box[0] + 2, box[1] + 2, box[2] + 2, box[3] + 2), fill=(30, 30, 40))
    for box in ((cx - 18, cy - 6, cx + 2, cy + 10), (cx - 8, cy - 14, cx + 14, cy + 8),
                (cx + 4, cy - 6, cx + 22, cy + 10)):
        draw.ellipse(box, fill=(190, 196, 210), outline=(70, 76, 96), width=2)
    draw.ellipse((cx - 4, cy - 11, cx + 6, cy - 5), fill=(235, 238, 245))
    # A red "no" sign over its lower right: the cloud cannot be reached.
    sx, sy = cx + 16, cy + 10
    draw.ellipse((sx - 8, sy - 8, sx + 8, sy + 8), fill=(250, 240, 235), outline=(180, 30, 30), width=3)
    draw.line([(sx - 5, sy + 5), (sx + 5, sy - 5)], fill=(180, 30, 30), width=3)


def link_button(icon, colour, pressed=False):
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", LINK_SIZE, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    width, height = LINK_SIZE
    shaded_plate(draw, (0, 0, width - 1, height - 1), colour, (30, 20, 40), radius=10, pressed=pressed)
    shift = 2 if pressed else 0
    if icon == "globe":
        globe(draw, 26 + shift, height // 2 + shift, 16)
    else:
        envelope(draw, 7 + shift, 14 + shift, 30, 20)
    return image


def offline_badge():
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", BADGE_SIZE, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    width, height = BADGE_SIZE
    shaded_plate(draw, (0, 0, width - 1, height - 1), (70, 60, 80), (20, 16, 26), radius=20)
    cut_cloud(draw, 30, height // 2 - 2)
    return image


PICTURES = {
    "link_website_up.png": lambda: link_button("globe", (60, 80, 120)),
    "link_website_over.png": lambda: link_button("globe", (90, 120, 170)),
    "link_website_down.png": lambda: link_button("globe", (50, 66, 100), pressed=True),
    "link_mail_up.png": lambda: link_button("envelope", (60, 80, 120)),
    "link_mail_over.png": lambda: link_button("envelope", (90, 120, 170)),
    "link_mail_down.png": lambda: link_button("envelope", (50, 66, 100), pressed=True),
    "offline_badge.png": offline_badge,
}


def write_art(folder):
    for name, draw in PICTURES.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)
