"""The pictures of the bonus chapter's way in and first room, the lighthouse's foot (make-demo-art.py calls
`write(folder)`): the foot's round whitewashed room, its side door to the keeper's cottage and its stair door
(shut and open), the stair key's half and the whole key, the loading screen of the chapter, the harbour's
signpost along the point, and the picture of the bonus chapter's notice.

Drawn with Pillow: every object is filled, shaded from the top left and outlined, so it reads at a glance.
"""

import math
import os

FONT_FOLDER = "/usr/share/fonts/truetype/dejavu"


def font(size, bold=False, serif=False):
    from PIL import ImageFont
    name = ("DejaVuSerif" if serif else "DejaVuSans") + ("-Bold" if bold else "") + ".ttf"
    return ImageFont.truetype(os.path.join(FONT_FOLDER, name), size)


def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def shade(colour, factor):
    return tuple(max(0, min(255, int(c * factor))) for c in colour)


def vertical_gradient(draw, box, top, bottom):
    left, upper, right, lower = box
    span = max(1, lower - upper - 1)
    for y in range(int(upper), int(lower)):
        draw.line([(left, y), (right - 1, y)], fill=mix(top, bottom, (y - upper) / span))


def text(draw, position, words, face, fill, shadow=(0, 0, 0), anchor="mm"):
    x, y = position
    draw.text((x + 2, y + 2), words, font=face, fill=shadow, anchor=anchor)
    draw.text((x, y), words, font=face, fill=fill, anchor=anchor)


def shaded_box(draw, box, colour, outline=(30, 20, 12), radius=0, bevel=3):
    """A box lit from the top left: a light rim above and left, a dark one below and right, an outline."""
    left, top, right, bottom = box
    draw.rounded_rectangle(box, radius=radius, fill=shade(colour, 0.6))
    draw.rounded_rectangle((left, top, right - bevel, bottom - bevel), radius=radius, fill=shade(colour, 1.3))
    draw.rounded_rectangle((left + bevel, top + bevel, right - bevel, bottom - bevel), radius=radius, fill=colour)
    draw.rounded_rectangle(box, radius=radius, outline=outline, width=2)


def planks(draw, box, colour, count, outline=(40, 24, 12)):
    """Vertical boards side by side, each with a light left edge and grain lines."""
    left, top, right, bottom = box
    width = (right - left) / count
    for index in range(count):
        x0 = left + index * width
        x1 = left + (index + 1) * width
        tone = shade(colour, 0.92 + 0.16 * ((index * 37) % 5) / 4)
        draw.rectangle((x0, top, x1, bottom), fill=tone)
        draw.line([(x0 + 2, top), (x0 + 2, bottom)], fill=shade(tone, 1.25), width=2)
        for grain in range(3):
            gx = x0 + width * (0.3 + 0.2 * grain)
            draw.line([(gx, top + 8 + grain * 11), (gx + 2, bottom - 10 - grain * 7)], fill=shade(tone, 0.8))
        draw.line([(x1, top), (x1, bottom)], fill=outline, width=2)


def iron_band(draw, left, right, y, height=12):
    draw.rectangle((left, y, right, y + height), fill=(60, 60, 66), outline=(20, 20, 24), width=2)
    draw.line([(left + 2, y + 2), (right - 2, y + 2)], fill=(120, 120, 130))
    for x in range(int(left) + 10, int(right) - 4, 26):
        draw.ellipse((x - 3, y + height / 2 - 3, x + 3, y + height / 2 + 3), fill=(150, 150, 160),
                     outline=(20, 20, 24))


def foot_background():
    """The round room at the lighthouse's foot: whitewashed stone courses curving round, a slit window on the
    night sea, a flagged floor with the cellar's trap door, the keeper's bench with his lamp, a
    stack of crates, and the two doorways the door pictures fill (the cottage's on the left, the stair's on
    the right)."""
    from PIL import Image, ImageDraw
    image = Image.new("RGB", (1024, 768))
    draw = ImageDraw.Draw(image)
    # The wall: stone courses whose light falls off towards both sides, as round a tower.
    for y in range(0, 560):
        draw.line([(0, y), (1023, y)], fill=(200, 196, 184))
    for row, y in enumerate(range(0, 560, 34)):
        shift = 40 if row % 2 else 0
        for x in range(-80 + shift, 1024, 80):
            centre = x + 40
            light = 0.55 + 0.45 * math.cos((centre - 512) / 700.0 * math.pi / 2) ** 2
            tone = shade((222, 216, 200), light * (0.95 + 0.08 * (((x * 7 + row * 13) % 5) / 4)))
            draw.rounded_rectangle((x + 2, y + 2, x + 78, y + 32), radius=5, fill=tone,
                                   outline=shade(tone, 0.62), width=2)
            draw.line([(x + 6, y + 5), (x + 70, y + 5)], fill=shade(tone, 1.12))
    # The slit window on the night: deep stone reveal, dark sea, a star and the moon's line on the water.
    draw.rounded_rectangle((462, 96, 562, 326), radius=46, fill=(120, 116, 106), outline=(60, 56, 50), width=3)
    draw.rounded_rectangle((478, 112, 546, 310), radius=34, fill=(24, 34, 70))
    vertical_gradient(draw, (480, 240, 545, 308), (30, 50, 90), (12, 20, 40))
    draw.ellipse((496, 140, 516, 160), fill=(250, 246, 210))
    draw.line([(490, 262), (536, 262)], fill=(200, 200, 170), width=2)
    draw.line([(500, 276), (528, 276)], fill=(160, 170, 150), width=1)
    draw.line([(478, 210), (546, 210)], fill=(60, 56, 50), width=3)
    # The doorways: the cottage's on the left, the stair's arch on the right, in darker stone frames.
    draw.rectangle((70, 232, 244, 562), fill=(110, 100, 88), outline=(50, 44, 38), width=3)
    draw.rectangle((84, 246, 230, 560), fill=(30, 24, 20))
    draw.rounded_rectangle((744, 196, 944, 562), radius=90, fill=(110, 100, 88), outline=(50, 44, 38), width=3)
    draw.rounded_rectangle((760, 212, 928, 560), radius=80, fill=(24, 20, 18))
    # The floor: flagstones in rows that widen towards the player.
    vertical_gradient(draw, (0, 560, 1024, 768), (120, 108, 92), (70, 62, 54))
    draw.line([(0, 560), (1024, 560)], fill=(60, 52, 44), width=4)
    y = 564
    height = 26
    row = 0
    while y < 768:
        width = 90 + row * 22
        shift = (row % 2) * width // 2
        for x in range(-width + shift, 1024 + width, width):
            draw.rounded_rectangle((x + 3, y + 2, x + width - 3, y + height - 2), radius=4,
                                   outline=(48, 42, 36), width=2)
        y += height
        height += 8
        row += 1
    # The cellar's trap door, set in the floor at the left, with its iron ring.
    draw.polygon([(262, 600), (410, 600), (426, 668), (246, 668)], fill=(96, 66, 38), outline=(30, 20, 10))
    for index in range(1, 5):
        top_x = 262 + index * 148 / 5
        bottom_x = 246 + index * 180 / 5
        draw.line([(top_x, 600), (bottom_x, 668)], fill=(60, 40, 20), width=2)
    draw.line([(254, 632), (418, 632)], fill=(50, 50, 56), width=6)
    draw.ellipse((322, 640, 352, 660), outline=(150, 150, 160), width=4)
    # The keeper's bench under the window, his oil lamp on it (his cord is locked in the
    # locker under it, tools/demo_art_lighthouse_locker.py).
    shaded_box(draw, (370, 468, 654, 488), (140, 96, 56), radius=3)
    for leg in (392, 616):
        shaded_box(draw, (leg, 486, leg + 20, 548), (110, 74, 42))
    draw.ellipse((392, 540, 640, 556), fill=(60, 52, 44))
    # The lamp: a brass foot, a glass chimney and a small flame.
    draw.ellipse((420, 456, 470, 470), fill=(170, 130, 50), outline=(80, 60, 20), width=2)
    draw.rectangle((434, 418, 456, 458), fill=(230, 236, 240), outline=(120, 130, 140), width=2)
    draw.ellipse((438, 428, 452, 448), fill=(255, 190, 70), outline=(200, 110, 30))
    draw.arc((426, 396, 464, 430), 180, 360, fill=(80, 60, 20), width=3)
    # The crates, stacked between the bench and the stair: planked boxes with their battens.
    for box in ((664, 470, 744, 558), (676, 392, 742, 470), (610, 500, 666, 558)):
        left, top, right, bottom = box
        planks(draw, box, (160, 118, 70), 3)
        draw.rectangle(box, outline=(40, 24, 12), width=3)
        draw.line([(left + 4, top + 4), (right - 4, bottom - 4)], fill=(120, 84, 44), width=5)
        draw.line([(left, top + 8), (right, top + 8)], fill=(90, 60, 30), width=3)
    # The room's name across the top of the wall.
    text(draw, (512, 30), "The Lighthouse", font(40, bold=True), (250, 244, 226), shadow=(70, 60, 50))
    return image


def side_door():
    """The low door to the keeper's cottage: weathered planks, two iron hinges, a latch and a little window
    with the cottage's warm light in it."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (146, 314), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    planks(draw, (2, 2, 143, 311), (120, 150, 140), 5)
    draw.rectangle((2, 2, 143, 311), outline=(30, 40, 36), width=3)
    draw.rounded_rectangle((46, 34, 100, 94), radius=8, fill=(90, 60, 30), outline=(30, 20, 10), width=3)
    vertical_gradient(draw, (52, 40, 95, 89), (255, 220, 140), (230, 150, 60))
    draw.line([(73, 40), (73, 89)], fill=(90, 60, 30), width=3)
    draw.line([(52, 64), (95, 64)], fill=(90, 60, 30), width=3)
    for y in (60, 240):
        draw.polygon([(4, y), (70, y + 4), (70, y + 14), (4, y + 18)], fill=(54, 54, 60), outline=(20, 20, 24))
        draw.ellipse((60, y + 3, 72, y + 15), fill=(120, 120, 130), outline=(20, 20, 24))
    draw.rectangle((108, 160, 132, 172), fill=(54, 54, 60), outline=(20, 20, 24), width=2)
    draw.ellipse((112, 172, 126, 190), outline=(140, 140, 150), width=3)
    return image


def stair_door(opened):
    """The stair's door in its arch: shut, dark oak bound in iron with a brass lock plate and its keyhole;
    open, the stone steps of the stair winding up out of sight in lamplight, the door swung back to the
    wall."""
    from PIL import Image, ImageDraw
    width, height = 168, 348
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    mask = Image.new("L", (width, height), 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, width - 1, height - 1), radius=80, fill=255)
    inside = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(inside)
    if not opened:
        planks(draw, (0, 0, width, height), (92, 58, 32), 5)
        for y in (70, 190, 300):
            iron_band(draw, 0, width - 1, y)
        shaded_box(draw, (108, 160, 150, 230), (200, 160, 60), outline=(90, 65, 15), radius=6)
        draw.ellipse((122, 178, 136, 192), fill=(20, 14, 10))
        draw.polygon([(125, 188), (133, 188), (136, 212), (122, 212)], fill=(20, 14, 10))
        draw.ellipse((20, 196, 44, 220), outline=(60, 60, 66), width=5)
    else:
        vertical_gradient(draw, (0, 0, width, height), (70, 56, 40), (20, 16, 12))
        # The steps wind up to the left: each narrower, darker and higher than the one before.
        for step in range(9):
            top = height - 26 - step * 34
            left = 6 + step * 6
            right = width - 24 - step * 12
            tone = shade((170, 160, 140), 1.0 - step * 0.08)
            draw.polygon([(left, top), (right, top + 6), (right, top + 26), (left, top + 22)], fill=tone,
                         outline=shade(tone, 0.5))
            draw.line([(left, top), (right, top + 6)], fill=shade(tone, 1.25), width=2)
        # The lamp on the wall of the stair, its glow on the steps.
        draw.ellipse((96, 60, 150, 114), fill=(120, 90, 40))
        draw.ellipse((112, 76, 134, 98), fill=(255, 210, 110), outline=(150, 100, 30), width=2)
        # The door swung back against the right of the arch, seen edge on.
        planks(draw, (width - 22, 0, width, height), (92, 58, 32), 1)
        for y in (70, 190, 300):
            iron_band(draw, width - 22, width - 1, y, 10)
    image.paste(inside, (0, 0), mask)
    ImageDraw.Draw(image).rounded_rectangle((1, 1, width - 2, height - 2), radius=80, outline=(30, 20, 12),
                                            width=3)
    return image


def key_shape(draw, x, y, half):
    """An iron key lying flat from (x, y): its ring bow and shaft; `half` breaks it at the shaft's middle
    along a jagged line (the bow's half), otherwise the whole key with the mended seam."""
    iron = (120, 124, 134)
    dark = (36, 38, 44)
    draw.ellipse((x, y, x + 44, y + 44), fill=iron, outline=dark, width=3)
    draw.ellipse((x + 13, y + 13, x + 31, y + 31), fill=(0, 0, 0, 0), outline=dark, width=2)
    end = x + 78 if half else x + 120
    draw.rectangle((x + 42, y + 17, end, y + 28), fill=iron, outline=dark, width=2)
    draw.line([(x + 46, y + 19), (end - 2, y + 19)], fill=(200, 204, 214), width=2)
    if half:
        draw.polygon([(end, y + 15), (end + 6, y + 20), (end - 2, y + 24), (end + 5, y + 30), (end, y + 30)],
                     fill=iron, outline=dark)
    else:
        draw.rectangle((x + 96, y + 28, x + 106, y + 46), fill=iron, outline=dark, width=2)
        draw.rectangle((x + 110, y + 28, x + 118, y + 40), fill=iron, outline=dark, width=2)
        draw.line([(x + 80, y + 16), (x + 84, y + 22), (x + 79, y + 25), (x + 83, y + 29)], fill=(200, 150, 60),
                  width=2)


def stair_key_icon(half):
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (128, 64), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    key_shape(draw, 4, 8, half)
    return image


def point_path():
    """The harbour's way along the point: a finger-post on the quay whose arm, lettered "Lighthouse",
    points right to the lighthouse standing on the far rocks, its lamp lit."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (132, 156), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    # The far lighthouse on its rocks, small behind the post.
    draw.polygon([(70, 120), (130, 120), (126, 132), (66, 132)], fill=(70, 66, 70), outline=(30, 28, 30))
    draw.polygon([(88, 60), (112, 60), (118, 120), (82, 120)], fill=(236, 232, 224), outline=(40, 36, 34))
    for y in (76, 98):
        draw.polygon([(86, y), (114, y), (115, y + 8), (85, y + 8)], fill=(190, 50, 40))
    draw.rectangle((90, 48, 110, 60), fill=(255, 220, 110), outline=(40, 36, 34), width=2)
    draw.polygon([(86, 48), (100, 36), (114, 48)], fill=(60, 60, 66), outline=(20, 20, 24))
    draw.polygon([(110, 50), (132, 44), (132, 58)], fill=(255, 236, 150))
    # The post and its arm.
    shaded_box(draw, (22, 40, 36, 150), (130, 90, 52), radius=2)
    draw.polygon([(4, 62), (104, 62), (124, 78), (104, 94), (4, 94)], fill=(176, 130, 76), outline=(50, 30, 14))
    draw.line([(6, 65), (102, 65)], fill=(214, 176, 120), width=2)
    text(draw, (58, 78), "Lighthouse", font(14, bold=True, serif=True), (50, 28, 10), shadow=(214, 176, 120))
    draw.ellipse((14, 144, 46, 154), fill=(40, 34, 30))
    return image


def loading_background():
    """The chapter's loading screen: the lighthouse on the point at night, its beam across the sky, the
    chapter's name below."""
    from PIL import Image, ImageDraw
    image = Image.new("RGB", (1024, 768))
    draw = ImageDraw.Draw(image)
    vertical_gradient(draw, (0, 0, 1024, 520), (10, 16, 40), (40, 50, 90))
    for index in range(40):
        x = (index * 263) % 1024
        y = (index * 97) % 420
        draw.ellipse((x, y, x + 3, y + 3), fill=(230, 230, 250))
    draw.polygon([(520, 230), (1024, 120), (1024, 250)], fill=(70, 80, 110))
    vertical_gradient(draw, (0, 520, 1024, 768), (20, 30, 60), (8, 12, 26))
    draw.polygon([(300, 540), (760, 540), (820, 600), (240, 600)], fill=(40, 36, 40), outline=(16, 14, 16))
    draw.polygon([(470, 260), (550, 260), (574, 540), (446, 540)], fill=(226, 222, 214), outline=(40, 36, 34))
    for y in (320, 420):
        draw.polygon([(462, y), (558, y), (562, y + 34), (458, y + 34)], fill=(180, 46, 36))
    draw.rectangle((476, 214, 544, 260), fill=(255, 220, 110), outline=(40, 36, 34), width=3)
    draw.polygon([(466, 214), (510, 176), (554, 214)], fill=(56, 56, 62), outline=(20, 20, 24))
    text(draw, (512, 660), "Chapter II: The Lighthouse", font(40, bold=True, serif=True), (250, 236, 200),
         shadow=(20, 20, 30))
    return image


def notice_panel():
    """The bonus chapter's notice: "A new chapter", the lighthouse's drawing, the offer to go there now."""
    from PIL import Image, ImageDraw
    width, height = 480, 300
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    shaded_box(draw, (0, 0, width - 1, height - 1), (110, 70, 38), outline=(35, 20, 8), radius=18, bevel=6)
    draw.rounded_rectangle((16, 16, width - 17, height - 17), radius=12, fill=(236, 222, 186),
                           outline=(90, 60, 25), width=2)
    text(draw, (240, 54), "A new chapter!", font(34, bold=True), (70, 40, 15), shadow=(200, 180, 140))
    text(draw, (240, 100), "Grandfather's lighthouse is open.", font(20), (90, 60, 30), shadow=(235, 220, 190))
    text(draw, (240, 128), "Go there now?", font(20), (90, 60, 30), shadow=(235, 220, 190))
    draw.polygon([(400, 150), (424, 150), (430, 218), (394, 218)], fill=(236, 232, 224), outline=(60, 50, 40))
    draw.polygon([(397, 176), (427, 176), (428, 186), (396, 186)], fill=(190, 50, 40))
    draw.rectangle((402, 138, 422, 150), fill=(255, 210, 90), outline=(60, 50, 40))
    return image


def chapter_panel():
    """The question of which chapter to play: a card for the house and one for the lighthouse."""
    from PIL import Image, ImageDraw
    width, height = 520, 300
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    shaded_box(draw, (0, 0, width - 1, height - 1), (110, 70, 38), outline=(35, 20, 8), radius=18, bevel=6)
    draw.rounded_rectangle((16, 16, width - 17, height - 17), radius=12, fill=(236, 222, 186),
                           outline=(90, 60, 25), width=2)
    text(draw, (260, 50), "Which chapter?", font(32, bold=True), (70, 40, 15), shadow=(200, 180, 140))
    return image


def chapter_button(title, picture):
    """A chapter's card: its drawing over its name, on a raised wooden plate."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (200, 150), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    shaded_box(draw, (0, 0, 199, 149), (150, 100, 56), outline=(40, 24, 10), radius=12, bevel=4)
    draw.rounded_rectangle((12, 12, 187, 104), radius=8, fill=(40, 50, 90), outline=(40, 24, 10), width=2)
    if picture == "house":
        draw.polygon([(60, 96), (60, 56), (100, 28), (140, 56), (140, 96)], fill=(200, 150, 100),
                     outline=(40, 24, 10))
        draw.rectangle((90, 70, 110, 96), fill=(90, 50, 30), outline=(40, 24, 10))
        draw.rectangle((68, 62, 84, 76), fill=(255, 220, 120), outline=(40, 24, 10))
        draw.rectangle((116, 62, 132, 76), fill=(255, 220, 120), outline=(40, 24, 10))
    else:
        draw.polygon([(90, 40), (110, 40), (116, 100), (84, 100)], fill=(236, 232, 224), outline=(40, 36, 34))
        draw.polygon([(87, 64), (113, 64), (114, 74), (86, 74)], fill=(190, 50, 40))
        draw.rectangle((92, 28, 108, 40), fill=(255, 220, 110), outline=(40, 36, 34))
        draw.polygon([(108, 30), (180, 18), (180, 46)], fill=(110, 120, 150))
    text(draw, (100, 126), title, font(20, bold=True), (250, 236, 210), shadow=(40, 24, 10))
    return image


def chapter_locked():
    """The lighthouse's card while the chapter is shut: the card greyed under a padlock, and what opens it."""
    from PIL import Image, ImageDraw
    image = chapter_button("The lighthouse", "lighthouse").convert("LA").convert("RGBA")
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((0, 0, 199, 149), radius=12, fill=(30, 24, 20, 120))
    draw.arc((80, 22, 120, 70), 180, 360, fill=(200, 170, 80), width=8)
    shaded_box(draw, (70, 46, 130, 94), (200, 160, 60), outline=(80, 60, 20), radius=6)
    draw.ellipse((94, 60, 106, 72), fill=(40, 30, 20))
    text(draw, (100, 126), "After the ending", font(17, bold=True), (250, 236, 210), shadow=(40, 24, 10))
    return image


PICTURES = {
    "lighthouse_background.png": foot_background,
    "lighthouse_side_door.png": side_door,
    "lighthouse_stair_door_shut.png": lambda: stair_door(False),
    "lighthouse_stair_door_open.png": lambda: stair_door(True),
    "stair_key_half.png": lambda: stair_key_icon(True),
    "stair_key.png": lambda: stair_key_icon(False),
    "harbour_point_path.png": point_path,
    "loading_bonus_background.png": loading_background,
    "dialog_bonus_unlocked.png": notice_panel,
    "dialog_chapter.png": chapter_panel,
    "dialog_chapter_house.png": lambda: chapter_button("The house", "house"),
    "dialog_chapter_lighthouse.png": lambda: chapter_button("The lighthouse", "lighthouse"),
    "dialog_chapter_locked.png": chapter_locked,
}


def write(folder):
    for name, draw in PICTURES.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)
