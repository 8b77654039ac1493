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


def front_door():
    """The boathouse's door seen from the steps (1024 x 768): tarred planks under the eaves, a cross brace,
    an iron hasp across the middle with two hubs (352, 384) and (672, 384) where the sickle latches hook
    through its staples, and a chalk arrow round each hub, clockwise on the left and back on the right."""
    image = Image.new("RGB", (1024, 768))
    draw = ImageDraw.Draw(image)
    gradient(draw, (0, 0, 1024, 768), (70, 84, 96), (40, 46, 52))
    # The door's frame and planks.
    shaded_box(draw, (172, 90, 852, 740), (74, 50, 30), (30, 20, 10), bevel=6)
    for x in range(192, 832, 40):
        tone = 0.85 + ((x // 40) % 4) * 0.07
        draw.rectangle((x, 110, x + 39, 730), fill=scaled((104, 72, 44), tone), outline=(44, 30, 16), width=2)
        for y in (150, 690):
            draw.ellipse((x + 16, y, x + 23, y + 7), fill=(50, 44, 40))
    draw.line([(200, 700), (820, 140)], fill=(70, 48, 28), width=26)
    draw.line([(200, 700), (820, 140)], fill=(128, 92, 58), width=4)
    # The hasp: an iron bar across with a staple at each end.
    shaded_box(draw, (222, 366, 802, 402), (96, 98, 106), (30, 30, 34), bevel=4)
    for cx in (232, 792):
        draw.rectangle((cx - 14, 350, cx + 14, 418), fill=(80, 82, 90), outline=(30, 30, 34), width=3)
    # The hubs and their chalk arrows.
    for (cx, cy), clockwise in (((352, 384), True), ((672, 384), False)):
        shaded_ball(draw, (cx - 22, cy - 22, cx + 22, cy + 22), (150, 120, 60), (50, 40, 20))
        start, end = (300, 60) if clockwise else (120, 240)
        draw.arc((cx - 96, cy - 96, cx + 96, cy + 96), start, end, fill=(236, 236, 226), width=5)
        tip = math.radians(end if clockwise else start)
        tx, ty = cx + 96 * math.cos(tip), cy + 96 * math.sin(tip)
        turn = 1 if clockwise else -1
        draw.polygon([(tx, ty), (tx - 16 * turn * math.sin(tip) - 8 * math.cos(tip),
                                  ty + 16 * turn * math.cos(tip) - 8 * math.sin(tip)),
                      (tx - 16 * turn * math.sin(tip) + 8 * math.cos(tip),
                       ty + 16 * turn * math.cos(tip) + 8 * math.sin(tip))], fill=(236, 236, 226))
    title(draw, "The Boathouse Door")
    return image


def crate_pile():
    """The crates stacked before the cabin's door (180 x 150): two side by side under a third, a net hanging
    from one and a stencilled arrow on the top one, upside down."""
    from demo_art_crates import crate_face
    image, draw = rgba(180, 150)
    draw.ellipse((6, 134, 176, 149), fill=(20, 16, 12, 110))
    crate_face(draw, (8, 72, 90, 146), (170, 116, 62))
    crate_face(draw, (90, 72, 172, 146), (184, 128, 70))
    crate_face(draw, (46, 4, 132, 76), (192, 136, 76))
    draw.polygon([(89, 60), (77, 40), (85, 40), (85, 20), (93, 20), (93, 40), (101, 40)], fill=(40, 26, 12))
    for x in range(100, 168, 10):
        draw.line([(x, 80), (x + 6, 140)], fill=(200, 200, 170), width=1)
    for y in range(84, 140, 10):
        draw.line([(98, y), (168, y + 2)], fill=(200, 200, 170), width=1)
    return image


def crate_floor():
    """The close-up of the floor before the cabin seen from above (480 x 400): planks in a frame, the iron
    turntable's pit, grooves worn from it down to a crossing and out to both sides, the chalk cross on the
    left groove's end and a nook of boards at the right one."""
    image = Image.new("RGB", (480, 400))
    draw = ImageDraw.Draw(image)
    gradient(draw, (0, 0, 480, 400), (132, 98, 62), (104, 74, 46))
    for y in range(0, 400, 32):
        draw.line([(0, y), (479, y)], fill=(72, 50, 30), width=2)
    draw.rectangle((0, 0, 479, 399), outline=(50, 32, 16), width=8)
    draw.ellipse((160, 80, 320, 240), fill=(40, 36, 34), outline=(20, 18, 16), width=3)
    for (x0, y0), (x1, y1) in (((240, 220), (240, 300)), ((240, 300), (120, 300)), ((240, 300), (360, 300))):
        draw.line([(x0, y0), (x1, y1)], fill=(70, 48, 28), width=22)
        draw.line([(x0, y0), (x1, y1)], fill=(92, 64, 40), width=10)
    for d in (-1, 1):
        draw.line([(120 - 30, 300 - 30 * d), (120 + 30, 300 + 30 * d)], fill=(240, 240, 230), width=6)
    shaded_box(draw, (326, 262, 394, 338), (96, 68, 40), (40, 26, 12), bevel=4)
    draw.rectangle((334, 270, 386, 330), fill=(120, 88, 56))
    return image


def turntable():
    """The iron turntable (150 x 150): a riveted plate with a cross of rails and a handle at its rim."""
    image, draw = rgba(150, 150)
    shaded_ball(draw, (4, 4, 146, 146), (120, 122, 130), (30, 30, 36))
    draw.ellipse((18, 18, 132, 132), outline=(70, 72, 80), width=3)
    for a in range(0, 360, 30):
        r = math.radians(a)
        draw.ellipse((75 + 62 * math.cos(r) - 3, 75 + 62 * math.sin(r) - 3, 75 + 62 * math.cos(r) + 3,
                      75 + 62 * math.sin(r) + 3), fill=(60, 60, 66))
    draw.rectangle((68, 10, 82, 140), fill=(90, 92, 100))
    draw.rectangle((10, 68, 140, 82), fill=(90, 92, 100))
    draw.ellipse((124, 66, 144, 86), fill=(160, 40, 30), outline=(50, 10, 8), width=2)
    return image


def crate_top(arrow):
    """A crate from above (56 x 56); the arrow crate carries a stencilled arrow pointing up, "this way up"."""
    from demo_art_crates import crate_face
    image, draw = rgba(56, 56)
    crate_face(draw, (1, 1, 54, 54), (184, 128, 70) if arrow else (160, 112, 64))
    if arrow:
        draw.polygon([(28, 8), (42, 26), (33, 26), (33, 46), (23, 46), (23, 26), (14, 26)], fill=(40, 26, 12))
    else:
        for x in range(8, 50, 8):
            draw.line([(x, 6), (x + 4, 50)], fill=(210, 210, 180), width=1)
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


def range_post():
    """The stall's left post, drawn over the rows: a row scrolled far to the left goes behind it, as behind the
    stall's side, instead of showing over the frame and the wall beside it."""
    image, draw = rgba(44, 400)
    shaded_box(draw, (0, 20, 43, 399), (150, 40, 40), (60, 14, 14), radius=6, bevel=5)
    draw.rectangle((14, 20, 29, 399), fill=(170, 52, 48))
    for y in range(40, 400, 60):
        draw.ellipse((18, y, 25, y + 7), fill=(220, 190, 110), outline=(90, 60, 20))
    draw.polygon([(0, 0), (44, 0), (44, 44), (22, 58), (0, 44)], fill=(200, 40, 40), outline=(80, 20, 20))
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


# The cabin of the old boat laid up beside the slip (the grog board's corner on the screen is 20, 500): its door
# carries grandfather's carved grog symbol, an anchor, whose five strokes the ladle traces in order. The pieces
# are the same strokes filled with gleaming grog, cut out of one drawing so they lie exactly on the groove.
GROG_PIECES = {  # name: the piece's box on the board (left, top, right, bottom), in tracing order
    "ring": (82, 20, 118, 52),
    "shank": (92, 52, 108, 122),
    "crown": (72, 122, 128, 146),
    "fluke_left": (44, 96, 72, 146),
    "fluke_right": (128, 96, 156, 146),
}


def anchor(draw, colour, width):
    draw.ellipse((88, 24, 112, 48), outline=colour, width=width - 2)
    draw.line([(100, 48), (100, 134)], fill=colour, width=width)
    draw.arc((52, 84, 148, 142), 20, 160, fill=colour, width=width)
    for tip, side in (((52, 104), -1), ((148, 104), 1)):
        x, y = tip
        draw.polygon([(x - 8 * side, y + 4), (x + 2 * side, y - 12), (x + 8 * side, y + 8)], fill=colour)


def cabin(open_):
    image, draw = rgba(200, 186)
    # The cabin's curved roof over its planked front.
    draw.pieslice((0, -30, 199, 60), 180, 360, fill=(70, 96, 80), outline=(24, 36, 28), width=2)
    shaded_box(draw, (0, 14, 199, 185), (176, 150, 104), (60, 44, 24), radius=4, bevel=4)
    for y in range(30, 186, 22):
        draw.line([(6, y), (193, y)], fill=(130, 104, 64), width=2)
    if open_:
        draw.rectangle((10, 10, 188, 182), fill=(28, 22, 18), outline=(50, 36, 20), width=3)
        # The door swung back against the cabin's side.
        draw.polygon([(188, 10), (199, 4), (199, 186), (188, 182)], fill=(70, 110, 96), outline=(24, 40, 32))
        return image
    shaded_box(draw, (34, 10, 166, 180), (70, 110, 96), (20, 40, 32), radius=6, bevel=4)
    draw.ellipse((150, 92, 160, 102), fill=(200, 160, 60), outline=(80, 60, 20))
    # The carved groove: dark, with a pale lower edge where the knife cut the paint away.
    glow = Image.new("RGBA", (200, 186), (0, 0, 0, 0))
    anchor(ImageDraw.Draw(glow), (200, 230, 210, 255), 9)
    image.alpha_composite(glow, (1, 1))
    anchor(draw, (24, 40, 32, 255), 9)
    return image


def grog_piece(name):
    """One stroke of the anchor filled with amber grog: a dark rim, the amber, a bright streak along it."""
    full, draw = rgba(200, 186)
    anchor(draw, (90, 40, 10, 255), 9)
    inner = Image.new("RGBA", (200, 186), (0, 0, 0, 0))
    anchor(ImageDraw.Draw(inner), (230, 150, 40, 255), 6)
    full.alpha_composite(inner)
    streak = Image.new("RGBA", (200, 186), (0, 0, 0, 0))
    anchor(ImageDraw.Draw(streak), (255, 230, 150, 255), 2)
    full.alpha_composite(streak, (-1, -1))
    return full.crop(GROG_PIECES[name])


def ladle():
    image, draw = rgba(44, 120)
    # A tin ladle on a wooden handle, hung by the hole at its end.
    draw.rounded_rectangle((17, 2, 27, 86), radius=4, fill=(150, 100, 50), outline=(60, 36, 14), width=2)
    draw.line([(20, 8), (20, 80)], fill=(200, 150, 90), width=2)
    draw.ellipse((19, 6, 25, 12), fill=(30, 20, 10))
    draw.rectangle((19, 82, 25, 92), fill=(140, 144, 150), outline=(60, 60, 66))
    draw.pieslice((4, 76, 40, 116), 0, 180, fill=(120, 124, 132), outline=(50, 50, 56), width=2)
    draw.chord((4, 86, 40, 104), 180, 360, fill=(180, 186, 194), outline=(50, 50, 56))
    draw.arc((10, 92, 34, 112), 40, 140, fill=(230, 234, 240), width=2)
    return image


# Inside the cabin grandfather's tide gauge: two starfish on its slate, three rock pools below them. Each arm of
# a star carries a gem, arm j pointing j fifths of a turn clockwise from the top; a pool shows the gems the two
# stars hold out to it, and when all three pools hold pearls the gauge lets the tide out.
STAR_GEMS = ["shell", "pearl", "pearl", "coral", "seaweed"]


def gem(name, size=24):
    image, draw = rgba(size, size)
    k = size / 24.0

    def box(a, b, c, d):
        return (a * k, b * k, c * k, d * k)
    if name == "pearl":
        shaded_ball(draw, box(3, 3, 21, 21), (236, 232, 240), (110, 104, 120))
    elif name == "coral":
        for x0, x1, y1 in ((12, 5, 4), (12, 19, 5), (12, 12, 2), (8, 3, 10), (16, 21, 11)):
            draw.line([(x0 * k, 22 * k), (x1 * k, y1 * k)], fill=(220, 70, 70), width=max(2, int(3 * k)))
        draw.line([(12 * k, 22 * k), (12 * k, 12 * k)], fill=(130, 30, 30), width=max(1, int(k)))
    elif name == "shell":
        draw.pieslice(box(2, 4, 22, 28), 180, 360, fill=(240, 200, 160), outline=(120, 80, 50), width=2)
        for x in (6, 9, 12, 15, 18):
            draw.line([(12 * k, 16 * k), (x * k, 6 * k)], fill=(170, 110, 70), width=1)
    else:  # seaweed
        for x, bend in ((7, 3), (12, -3), (17, 3)):
            draw.line([(x * k, 22 * k), ((x + bend) * k, 12 * k), (x * k, 3 * k)], fill=(60, 140, 70),
                      width=max(2, int(3 * k)))
    return image


def starfish():
    image, draw = rgba(80, 80)
    cx, cy = 40, 40
    points = []
    for k in range(10):
        angle = math.radians(k * 36)
        r = 38 if k % 2 == 0 else 15
        points.append((cx + r * math.sin(angle), cy - r * math.cos(angle)))
    draw.polygon(points, fill=(150, 60, 30), outline=(60, 20, 10))
    inner = [(cx + (p[0] - cx) * 0.8, cy + (p[1] - cy) * 0.8 - 1) for p in points]
    draw.polygon(inner, fill=(220, 110, 50))
    inner = [(cx + (p[0] - cx) * 0.45, cy + (p[1] - cy) * 0.45 - 2) for p in points]
    draw.polygon(inner, fill=(245, 160, 80))
    draw.line(points + [points[0]], fill=(60, 20, 10), width=2)
    for j, name in enumerate(STAR_GEMS):
        angle = math.radians(j * 72)
        gx, gy = cx + 24 * math.sin(angle), cy - 24 * math.cos(angle)
        image.alpha_composite(gem(name, 14), (int(round(gx - 7)), int(round(gy - 7))))
    return image


def tide_gauge():
    image, draw = rgba(180, 168)
    shaded_box(draw, (0, 0, 179, 167), (60, 74, 80), (20, 26, 30), radius=6, bevel=4)
    for x in (46, 134):
        draw.ellipse((x - 42, 18, x + 42, 102), fill=(40, 52, 58), outline=(90, 110, 116), width=2)
    for left in (8, 62, 116):
        draw.ellipse((left, 128, left + 58, 164), fill=(40, 90, 120), outline=(20, 40, 56), width=2)
        draw.arc((left + 8, 134, left + 50, 150), 200, 340, fill=(120, 180, 210), width=2)
    return image


def gauge_glass():
    image, draw = rgba(180, 168)
    draw.rounded_rectangle((0, 0, 179, 167), radius=6, fill=(190, 220, 230, 90), outline=(200, 160, 60), width=4)
    for x in (30, 60, 110):
        draw.line([(x, 12), (x + 40, 52)], fill=(255, 255, 255, 150), width=4)
    draw.ellipse((84, 150, 96, 162), fill=(200, 160, 60), outline=(90, 60, 20))
    return image


def high_tide():
    """The sea standing in the hoisted water door over the shore path, waves on it."""
    image, draw = rgba(160, 84)
    gradient(draw, (0, 0, 160, 84), (60, 110, 140), (30, 60, 90))
    for y in range(8, 84, 14):
        for x in range(-10, 160, 40):
            draw.arc((x + (y % 28), y, x + 30 + (y % 28), y + 8), 180, 360, fill=(170, 210, 230), width=2)
    draw.line([(0, 1), (159, 1)], fill=(220, 240, 250), width=2)
    return image


BOATHOUSE_PICTURES = {
    "boathouse_background.png": boathouse_background,
    "boathouse_range.png": shooting_range,
    "boathouse_range_post.png": range_post,
    "boathouse_sight.png": sight,
    "boathouse_cowboy_0.png": lambda: cowboy(0),
    "boathouse_cowboy_1.png": lambda: cowboy(1),
    "boathouse_cowboy_2.png": lambda: cowboy(2),
    "boathouse_front_door.png": front_door,
    "boathouse_crate_pile.png": crate_pile,
    "boathouse_crate_floor.png": crate_floor,
    "boathouse_turntable.png": turntable,
    "boathouse_crate_arrow.png": lambda: crate_top(True),
    "boathouse_crate_lid.png": lambda: crate_top(False),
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
    "boathouse_cabin.png": lambda: cabin(False),
    "boathouse_cabin_open.png": lambda: cabin(True),
    "boathouse_ladle.png": ladle,
    "boathouse_starfish.png": starfish,
    "boathouse_tide_gauge.png": tide_gauge,
    "boathouse_gauge_glass.png": gauge_glass,
    "boathouse_high_tide.png": high_tide,
}
for _piece in GROG_PIECES:
    BOATHOUSE_PICTURES["boathouse_grog_%s.png" % _piece] = (lambda n: lambda: grog_piece(n))(_piece)
for _gem in sorted(set(STAR_GEMS)):
    BOATHOUSE_PICTURES["boathouse_gem_%s.png" % _gem] = (lambda n: lambda: gem(n))(_gem)
for _number in range(10):
    BOATHOUSE_PICTURES["boathouse_count_%d.png" % _number] = (lambda n: lambda: counter(n))(_number)


def write_boathouse_art(folder):
    for name, draw in BOATHOUSE_PICTURES.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)


if __name__ == "__main__":
    import sys
    write_boathouse_art(sys.argv[1] if len(sys.argv) > 1 else
                        os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "demo", "Game"))
