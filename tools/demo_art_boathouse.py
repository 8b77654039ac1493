"""The bonus chapter's boathouse below the courtyard: plank walls over the water slip and its rowing boat, the
fair's shooting range of tin cowboys on the lit wall, the dark corner with its lamp hook, the tackle box on the
bench and the water door to the shore path. Called by make-demo-art.py."""

import math
import os

from PIL import Image, ImageDraw

from demo_art_courtyard import font, gradient, rgba, scaled, shaded_ball, shaded_box, title

RANGE = (20, 100)  # the shooting range's corner on the screen
ROW_Y = [170, 260, 350]


def boathouse_background():
    image = Image.new("RGB", (1024, 768))
    draw = ImageDraw.Draw(image)
    # Plank walls, a beam across them, a small window lighting the left.
    for x in range(0, 1024, 48):
        tone = 0.9 + ((x // 48) % 3) * 0.06
        draw.rectangle((x, 0, x + 47, 560), fill=scaled((112, 80, 52), tone), outline=(60, 40, 24), width=2)
        for y in (120, 330):
            draw.ellipse((x + 20, y, x + 26, y + 6), fill=(60, 50, 40))
    draw.rectangle((0, 70, 1023, 92), fill=(80, 54, 30), outline=(40, 26, 12), width=2)
    # The floor boards and the slip of dark water with the rowing boat.
    gradient(draw, (0, 560, 1024, 768), (120, 90, 60), (90, 64, 40))
    for y in range(566, 768, 26):
        draw.line([(0, y), (1023, y)], fill=(70, 50, 30), width=2)
    draw.rectangle((300, 600, 724, 768), fill=(30, 52, 70))
    for y in range(612, 768, 18):
        draw.arc((320 + (y % 40), y, 420 + (y % 40), y + 10), 0, 180, fill=(70, 110, 130), width=2)
        draw.arc((560 - (y % 30), y, 660 - (y % 30), y + 10), 0, 180, fill=(70, 110, 130), width=2)
    draw.polygon([(340, 650), (690, 650), (650, 720), (380, 720)], fill=(150, 70, 40), outline=(60, 26, 12))
    draw.polygon([(350, 650), (680, 650), (672, 664), (358, 664)], fill=(190, 110, 60))
    draw.line([(420, 650), (410, 720)], fill=(90, 40, 20), width=3)
    draw.line([(610, 650), (620, 720)], fill=(90, 40, 20), width=3)
    # The bench in the corner, under the tackle box's place.
    shaded_box(draw, (690, 520, 1010, 548), (130, 90, 50), (50, 30, 12), bevel=4)
    draw.rectangle((706, 548, 722, 600), fill=(90, 60, 30))
    draw.rectangle((978, 548, 994, 600), fill=(90, 60, 30))
    title(draw, "The Boathouse")
    return image


def shooting_range():
    image, draw = rgba(600, 400)
    # The stall: a painted back board of desert and sky, striped awning, three shelf rails.
    shaded_box(draw, (0, 20, 599, 399), (150, 40, 40), (60, 14, 14), radius=6, bevel=5)
    gradient(draw, (24, 60, 576, 330), (110, 170, 220), (230, 190, 120))
    draw.polygon([(24, 330), (120, 250), (200, 300), (320, 230), (460, 290), (576, 240), (576, 330)],
                 fill=(190, 120, 70))
    draw.ellipse((470, 80, 530, 140), fill=(250, 220, 110))
    for k in range(12):
        x = k * 50
        draw.polygon([(x, 0), (x + 50, 0), (x + 50, 44), (x + 25, 58), (x, 44)],
                     fill=(230, 220, 200) if k % 2 else (200, 40, 40), outline=(80, 20, 20))
    for y in ROW_Y:
        ry = y - RANGE[1] + 70
        draw.rectangle((24, ry, 576, ry + 8), fill=(110, 80, 40), outline=(50, 30, 12))
    shaded_box(draw, (24, 330, 576, 392), (120, 84, 44), (50, 30, 12), bevel=4)
    # The sign stands between the gun's frame and the counter of cowboys left.
    f = font(18)
    draw.text((432, 370), "TIN COWBOYS", font=f, fill=(40, 20, 8), anchor="mm")
    draw.text((430, 368), "TIN COWBOYS", font=f, fill=(250, 220, 120), anchor="mm")
    return image


def sight():
    """The window the gun reaches: a brass frame as wide as one row of three cowboys, faintly lit inside."""
    image, draw = rgba(168, 298)
    draw.rectangle((0, 0, 167, 297), fill=(255, 240, 200, 40))
    draw.rectangle((0, 0, 167, 297), outline=(200, 160, 60), width=4)
    draw.rectangle((4, 4, 163, 293), outline=(110, 80, 24), width=1)
    for x, y in ((0, 0), (156, 0), (0, 286), (156, 286)):
        draw.rectangle((x, y, x + 11, y + 11), fill=(220, 180, 70), outline=(90, 60, 20))
    return image


def cowboy(variant):
    colours = [(200, 60, 50), (70, 120, 190), (90, 150, 70)]
    shirt = colours[variant]
    image, draw = rgba(44, 70)
    tin = (180, 184, 190)
    draw.rectangle((18, 62, 26, 70), fill=(90, 90, 96))  # the stand
    draw.polygon([(4, 14), (40, 14), (34, 8), (10, 8)], fill=(120, 80, 40), outline=(40, 24, 10))
    draw.rectangle((13, 2, 31, 10), fill=(120, 80, 40), outline=(40, 24, 10))
    draw.ellipse((14, 14, 30, 30), fill=tin, outline=(70, 72, 78), width=2)
    draw.line([(18, 25), (26, 25)], fill=(60, 40, 30), width=2)
    draw.rectangle((11, 30, 33, 50), fill=shirt, outline=scaled(shirt, 0.4), width=2)
    draw.line([(13, 32), (13, 48)], fill=scaled(shirt, 1.4), width=2)
    draw.rectangle((12, 50, 20, 64), fill=(60, 60, 90), outline=(30, 30, 40))
    draw.rectangle((24, 50, 32, 64), fill=(60, 60, 90), outline=(30, 30, 40))
    draw.line([(33, 34), (42, 28)], fill=tin, width=4)
    draw.rectangle((38, 22, 43, 30), fill=(60, 60, 64))
    draw.ellipse((16, 36, 22, 42), fill=(240, 210, 80))
    return image


def bullet():
    image, draw = rgba(20, 44)
    draw.rectangle((4, 16, 16, 42), fill=(200, 160, 60), outline=(90, 60, 20), width=2)
    draw.pieslice((4, 2, 16, 30), 180, 360, fill=(170, 120, 70), outline=(80, 50, 20))
    draw.line([(7, 18), (7, 40)], fill=(250, 220, 140), width=2)
    return image


def counter(number):
    image, draw = rgba(64, 48)
    shaded_box(draw, (0, 0, 63, 47), (200, 190, 160), (60, 50, 30), radius=6, bevel=3)
    f = font(30)
    draw.text((33, 26), str(number), font=f, fill=(60, 40, 20), anchor="mm")
    draw.text((32, 24), str(number), font=f, fill=(170, 30, 30), anchor="mm")
    return image


def lever():
    image, draw = rgba(40, 64)
    draw.rectangle((6, 40, 34, 62), fill=(80, 80, 86), outline=(30, 30, 34), width=2)
    draw.line([(20, 48), (30, 10)], fill=(60, 60, 64), width=6)
    shaded_ball(draw, (22, 2, 38, 18), (200, 40, 40), (80, 14, 14))
    draw.polygon([(8, 44), (14, 38), (14, 50)], fill=(250, 230, 120))
    return image


def cord():
    image, draw = rgba(28, 120)
    for y in range(0, 92, 8):
        draw.ellipse((10, y, 18, y + 10), fill=(210, 190, 140), outline=(110, 90, 50))
    draw.polygon([(14, 90), (26, 118), (2, 118)], fill=(200, 40, 40), outline=(80, 14, 14))
    draw.ellipse((8, 86, 20, 98), fill=(200, 160, 60), outline=(90, 60, 20))
    return image


def lamp(lit=False):
    image, draw = rgba(48, 64)
    draw.arc((14, 0, 34, 16), 180, 360, fill=(60, 60, 64), width=3)
    draw.rectangle((10, 8, 38, 14), fill=(70, 70, 76), outline=(30, 30, 34))
    glass = (255, 220, 120) if lit else (170, 200, 210)
    draw.rectangle((12, 14, 36, 52), fill=glass, outline=(50, 50, 56), width=2)
    draw.line([(24, 14), (24, 52)], fill=(60, 60, 64), width=2)
    if lit:
        draw.ellipse((18, 26, 30, 44), fill=(255, 250, 200))
    else:
        draw.line([(15, 18), (15, 48)], fill=(230, 245, 250), width=2)
    draw.rectangle((8, 52, 40, 62), fill=(70, 70, 76), outline=(30, 30, 34))
    return image


def hook(with_lamp):
    image, draw = rgba(56, 110)
    if with_lamp:
        glow = Image.new("RGBA", (56, 110), (0, 0, 0, 0))
        gd = ImageDraw.Draw(glow)
        for r in range(26, 4, -3):
            gd.ellipse((28 - r, 70 - r, 28 + r, 70 + r), fill=(255, 220, 120, 16))
        image.alpha_composite(glow)
        draw = ImageDraw.Draw(image)
    draw.rectangle((4, 4, 52, 14), fill=(60, 60, 66), outline=(24, 24, 28), width=2)
    draw.line([(28, 14), (28, 34)], fill=(60, 60, 66), width=5)
    draw.arc((18, 28, 38, 48), 300, 180, fill=(60, 60, 66), width=5)
    if with_lamp:
        image.alpha_composite(lamp(True), (4, 40))
    return image


def darkness():
    image, draw = rgba(340, 630)
    for x in range(340):
        alpha = int(235 * min(1.0, x / 60.0))
        draw.line([(x, 0), (x, 629)], fill=(6, 6, 10, alpha))
    return image


def tackle_box():
    image, draw = rgba(240, 160)
    # The open lid behind, the box around the tray of 4 x 2 compartments.
    shaded_box(draw, (10, 0, 230, 40), (60, 110, 70), (20, 40, 24), radius=4, bevel=3)
    shaded_box(draw, (0, 28, 239, 159), (60, 110, 70), (20, 40, 24), radius=6, bevel=5)
    draw.rectangle((36, 36, 204, 124), fill=(40, 70, 44))
    for column in range(4):
        for row in range(2):
            x, y = 40 + column * 40, 40 + row * 40
            draw.rectangle((x + 1, y + 1, x + 39, y + 39), fill=(110, 90, 60), outline=(50, 36, 20), width=2)
    draw.rectangle((104, 134, 136, 150), fill=(200, 170, 70), outline=(80, 60, 20), width=2)
    return image


def block(width, height, cells, colour, detail):
    image, draw = rgba(width, height)
    for column, row in cells:
        x, y = column * 40, row * 40
        shaded_box(draw, (x + 1, y + 1, x + 39, y + 39), colour, scaled(colour, 0.4), radius=4, bevel=3)
    detail(draw)
    return image


def bait_tin():
    def detail(draw):
        for y in (10, 50):
            draw.ellipse((6, y, 34, y + 20), fill=(200, 200, 206), outline=(80, 80, 86), width=2)
            draw.ellipse((14, y + 6, 26, y + 14), fill=(180, 60, 60))
    return block(40, 80, [(0, 0), (0, 1)], (150, 154, 160), detail)


def reel():
    def detail(draw):
        for cx in (20, 60):
            draw.ellipse((cx - 16, 4, cx + 16, 36), fill=(60, 60, 66), outline=(20, 20, 24), width=2)
            draw.ellipse((cx - 8, 12, cx + 8, 28), fill=(200, 160, 60))
        draw.line([(20, 20), (60, 20)], fill=(230, 230, 220), width=3)
    return block(80, 40, [(0, 0), (1, 0)], (90, 70, 50), detail)


def rod_case():
    def detail(draw):
        draw.line([(8, 20), (112, 20)], fill=(200, 170, 100), width=6)
        draw.line([(8, 20), (112, 12)], fill=(90, 60, 30), width=3)
        shaded_ball(draw, (8, 46, 32, 70), (200, 50, 40), (80, 14, 14))
        draw.line([(20, 46), (20, 30)], fill=(230, 230, 220), width=2)
    return block(120, 80, [(0, 0), (1, 0), (2, 0), (0, 1)], (140, 100, 60), detail)


def rope():
    image, draw = rgba(64, 56)
    for k in range(5):
        inset = k * 5
        draw.ellipse((4 + inset, 6 + inset * 0.8, 60 - inset, 52 - inset * 0.8), outline=(170, 140, 90), width=6)
        draw.ellipse((4 + inset, 6 + inset * 0.8, 60 - inset, 52 - inset * 0.8), outline=(110, 84, 44), width=1)
    draw.line([(52, 40), (62, 54)], fill=(170, 140, 90), width=6)
    return image


def water_door(open_):
    image, draw = rgba(180, 220)
    draw.rectangle((0, 30, 179, 219), fill=(40, 30, 20))
    # The pulley on its bracket above the door.
    draw.rectangle((80, 0, 100, 12), fill=(60, 60, 66))
    shaded_ball(draw, (72, 6, 108, 42), (120, 120, 128), (40, 40, 46))
    draw.ellipse((86, 20, 94, 28), fill=(30, 30, 34))
    if open_:
        gradient(draw, (10, 110, 170, 219), (90, 120, 160), (200, 170, 120))
        draw.polygon([(10, 219), (60, 160), (120, 160), (170, 219)], fill=(190, 170, 130))
        draw.rectangle((10, 40, 170, 110), fill=(110, 76, 44), outline=(40, 26, 12), width=2)
        for x in range(30, 170, 28):
            draw.line([(x, 42), (x, 108)], fill=(80, 54, 30), width=2)
        draw.line([(108, 24), (108, 44)], fill=(170, 140, 90), width=4)
        draw.line([(72, 24), (60, 40)], fill=(170, 140, 90), width=4)
        return image
    draw.rectangle((10, 40, 170, 219), fill=(110, 76, 44), outline=(40, 26, 12), width=2)
    for x in range(30, 170, 28):
        draw.line([(x, 42), (x, 217)], fill=(80, 54, 30), width=2)
    draw.rectangle((10, 120, 170, 130), fill=(70, 70, 76))
    draw.ellipse((84, 44, 96, 56), fill=(70, 70, 76), outline=(30, 30, 34), width=2)
    return image


BOATHOUSE_PICTURES = {
    "boathouse_background.png": boathouse_background,
    "boathouse_range.png": shooting_range,
    "boathouse_sight.png": sight,
    "boathouse_cowboy_0.png": lambda: cowboy(0),
    "boathouse_cowboy_1.png": lambda: cowboy(1),
    "boathouse_cowboy_2.png": lambda: cowboy(2),
    "boathouse_bullet.png": bullet,
    "boathouse_lever.png": lever,
    "boathouse_cord.png": cord,
    "boathouse_lamp.png": lamp,
    "boathouse_hook.png": lambda: hook(False),
    "boathouse_hook_lamp.png": lambda: hook(True),
    "boathouse_darkness.png": darkness,
    "boathouse_tackle_box.png": tackle_box,
    "boathouse_bait_tin.png": bait_tin,
    "boathouse_reel.png": reel,
    "boathouse_rod_case.png": rod_case,
    "boathouse_rope.png": rope,
    "boathouse_door_shut.png": lambda: water_door(False),
    "boathouse_door_open.png": lambda: water_door(True),
}
for _number in range(10):
    BOATHOUSE_PICTURES["boathouse_count_%d.png" % _number] = (lambda n: lambda: counter(n))(_number)


def write_boathouse_art(folder):
    for name, draw in BOATHOUSE_PICTURES.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)


if __name__ == "__main__":
    import sys
    write_boathouse_art(sys.argv[1] if len(sys.argv) > 1 else
                        os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "demo", "Game"))
