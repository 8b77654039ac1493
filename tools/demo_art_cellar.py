"""The pictures of the lighthouse's way down (make-demo-art.py calls `write_cellar_art(folder)`): the foot's
trap door shut and open on its steps, the close-up of the trap door's lid with its two iron sickle latches, and
the cellar under it: the vaulted room, its darkness (a pool of light only where the trap door lets it in), the
fuse box on the wall shut and open, a ceramic fuse, and the bulb hanging from the vault, dark and lit.

Drawn with Pillow: every object is filled, shaded from the top left and outlined.
"""
import math
import os

from demo_art_clockroom import (BRASS, BRASS_DARK, IRON, IRON_DARK, OUTLINE, STONE, WOOD, canvas, darker, font,
                                gradient, lighter, shaded_box, shaded_disc, stone_wall, title)

# The foot's trap door (lighthouse.xml's "TrapDoor" at 240, 526): the lid's corners in the picture, the same
# quadrilateral the foot's background draws at (246, 600) to (426, 668).
TRAPDOOR_ORIGIN = (240, 526)
TRAPDOOR_SIZE = (192, 150)
LID = [(22, 74), (170, 74), (186, 142), (6, 142)]
# The close-up (416 x 352) and its two hubs, where the sickles turn (lighthouse.xml's "SickleImages").
CLOSEUP_SIZE = (416, 352)
HUBS = ((112, 176), (304, 176))
SICKLE_SIZE = 160
# The fuse box (lighthousecellar.xml's "FuseBox" at 300, 250) and, in it, the three fuses' clips.
FUSEBOX_SIZE = (300, 220)
FUSE_CENTRES = ((70, 120), (150, 120), (230, 120))


def lid_planks(draw, corners, colour):
    """The trap door's lid: boards from the far edge to the near one, an iron band across, its ring."""
    draw.polygon(corners, fill=colour, outline=OUTLINE)
    (x0, y0), (x1, _), (x2, y2), (x3, _) = corners
    for index in range(1, 5):
        top = x0 + (x1 - x0) * index / 5
        bottom = x3 + (x2 - x3) * index / 5
        draw.line([(top, y0), (bottom, y2)], fill=darker(colour, 0.62), width=2)
    middle = (y0 + y2) / 2
    draw.line([(x3 + 8, middle), (x2 - 8, middle)], fill=IRON, width=6)
    draw.line([(x3 + 8, middle - 2), (x2 - 8, middle - 2)], fill=lighter(IRON), width=1)
    cx = (x0 + x1) / 2
    draw.ellipse((cx - 15, middle + 6, cx + 15, middle + 24), outline=(150, 150, 160), width=4)


def trapdoor_shut():
    picture, draw = canvas(*TRAPDOOR_SIZE)
    lid_planks(draw, LID, (96, 66, 38))
    return picture


def trapdoor_open():
    """The hole in the floor with stone steps going down into the dark, and the lid swung up behind it on its
    hinges, its underside to the room."""
    picture, draw = canvas(*TRAPDOOR_SIZE)
    # The lid stands up from the far edge: its boards seen from below, darker, with two battens.
    lid = [(24, 2), (168, 2), (170, 76), (22, 76)]
    draw.polygon(lid, fill=(82, 56, 32), outline=OUTLINE)
    for index in range(1, 5):
        x = 24 + 144 * index / 5
        draw.line([(x, 4), (x, 74)], fill=(56, 38, 20), width=2)
    for y in (18, 58):
        draw.rectangle((28, y, 164, y + 8), fill=(110, 78, 44), outline=OUTLINE)
    for x in (40, 152):
        draw.rectangle((x - 6, 70, x + 6, 80), fill=IRON, outline=IRON_DARK)
    # The opening and its steps, each lit at its nose and falling away into the black.
    draw.polygon(LID, fill=(14, 10, 8), outline=OUTLINE)
    for step in range(4):
        top = 80 + step * 15
        tone = (118 - step * 24, 108 - step * 22, 96 - step * 20)
        left = 22 - step * 2 + 18
        right = 170 + step * 2 - 40
        draw.rectangle((left, top, right, top + 8), fill=tone, outline=darker(tone, 0.5))
        draw.line([(left + 2, top + 1), (right - 2, top + 1)], fill=lighter(tone, 1.25))
    draw.line([(22, 74), (170, 74)], fill=(60, 52, 44), width=3)
    return picture


def trapdoor_closeup():
    """The lid seen from above: an iron frame, the boards, and at each hub a staple on the frame where the
    sickle's blade hooks in, the groove its blade wears round the hub, and grandfather's chalked arrows."""
    picture, draw = canvas(*CLOSEUP_SIZE, (0, 0, 0, 255))
    width, height = CLOSEUP_SIZE
    shaded_box(draw, (0, 0, width, height), IRON, radius=8, bevel=4)
    boards = (12, 12, width - 12, height - 12)
    gradient(draw, boards, (120, 84, 48), (90, 60, 34))
    for x in range(12, width - 12, 56):
        draw.line([(x, 12), (x, height - 12)], fill=(60, 40, 20), width=2)
        draw.line([(x + 3, 12), (x + 3, height - 12)], fill=(140, 100, 60), width=1)
        for grain in range(3):
            gx = x + 14 + grain * 12
            draw.line([(gx, 20 + grain * 30), (gx + 3, height - 30 - grain * 20)], fill=(100, 70, 40))
    # The iron band across the seam between the two hubs.
    draw.rectangle((12, 166, width - 12, 186), fill=IRON, outline=IRON_DARK)
    draw.line([(14, 168), (width - 14, 168)], fill=lighter(IRON), width=1)
    for index, (x, y) in enumerate(HUBS):
        # The groove worn round the hub and the staple the blade hooks into (left of the left hub, right of
        # the right one), then the freed position, up, marked by a chalk arrow.
        draw.ellipse((x - 62, y - 62, x + 62, y + 62), outline=(70, 46, 24), width=3)
        side = -1 if index == 0 else 1
        sx = x + side * 74
        draw.rectangle((sx - 10, y - 16, sx + 10, y + 16), fill=IRON_DARK, outline=OUTLINE, width=2)
        draw.rectangle((sx - 5, y - 10, sx + 5, y + 10), fill=(20, 16, 12))
        # The chalk arrow round the hub: the way the sickle swings free, a quarter towards the top.
        box = (x - 48, y - 48, x + 48, y + 48)
        if index == 0:
            draw.arc(box, 190, 260, fill=(235, 232, 220), width=3)
            tip = (x + 48 * math.cos(math.radians(262)), y + 48 * math.sin(math.radians(262)))
            draw.polygon([(tip[0] + 10, tip[1]), (tip[0] - 4, tip[1] - 7), (tip[0] - 4, tip[1] + 7)],
                         fill=(235, 232, 220))
        else:
            draw.arc(box, 280, 350, fill=(235, 232, 220), width=3)
            tip = (x + 48 * math.cos(math.radians(278)), y + 48 * math.sin(math.radians(278)))
            draw.polygon([(tip[0] - 10, tip[1]), (tip[0] + 4, tip[1] - 7), (tip[0] + 4, tip[1] + 7)],
                         fill=(235, 232, 220))
        shaded_disc(draw, (x, y), 16, IRON)
    face = font(18, bold=True)
    draw.text((width // 2 + 1, 31), "CELLAR", font=face, fill=(0, 0, 0), anchor="mm")
    draw.text((width // 2, 30), "CELLAR", font=face, fill=(226, 214, 180), anchor="mm")
    return picture


def sickle(pointing_left):
    """A sickle latch (160 x 160, its hub in the middle): a curved iron blade from the hub out to the staple,
    at rotation 0 pointing left (or right), and a short handle on the other side of the hub."""
    picture, draw = canvas(SICKLE_SIZE, SICKLE_SIZE)
    c = SICKLE_SIZE // 2
    side = -1 if pointing_left else 1
    # The blade: the outer edge a wide arc, the inner edge a tighter one, meeting at the point.
    outer = []
    inner = []
    for i in range(13):
        t = i / 12
        x = c + side * (4 + 70 * t)
        outer.append((x, c - 10 - 26 * math.sin(math.pi * t * 0.9)))
        inner.append((x, c + 6 - 16 * math.sin(math.pi * t * 0.9) - 8 * t))
    blade = outer + list(reversed(inner))
    draw.polygon(blade, fill=(150, 152, 160), outline=OUTLINE)
    draw.line(outer[1:-1], fill=(214, 216, 224), width=2)
    draw.line(inner[1:-1], fill=(90, 92, 100), width=2)
    # The handle: a turned wooden grip on the other side.
    hx0, hx1 = (c - side * 14, c - side * 56)
    draw.rounded_rectangle((min(hx0, hx1), c - 9, max(hx0, hx1), c + 9), radius=8, fill=WOOD, outline=OUTLINE,
                           width=2)
    draw.line([(min(hx0, hx1) + 4, c - 5), (max(hx0, hx1) - 4, c - 5)], fill=lighter(WOOD), width=2)
    shaded_disc(draw, (c, c), 13, BRASS)
    draw.ellipse((c - 4, c - 4, c + 4, c + 4), fill=BRASS_DARK)
    return picture


def cellar_background():
    """The lighthouse's cellar: a vault of rough stone, the steps coming down from the trap door at the top
    left, barrels and a water tank along the right wall, the lamp's cable along the vault to the bulb's hook."""
    picture, draw = canvas(1024, 768, (0, 0, 0, 255))
    stone_wall(draw, (0, 0, 1024, 560), base=(96, 90, 82), seed=11)
    # The vault's ribs: two arches of darker stone.
    for cx in (256, 768):
        draw.arc((cx - 256, 70, cx + 256, 620), 180, 360, fill=(56, 50, 44), width=18)
        draw.arc((cx - 246, 80, cx + 246, 610), 184, 356, fill=(124, 116, 106), width=3)
    for x in (0, 512, 1024):
        shaded_box(draw, (x - 14, 330, x + 14, 560), (70, 64, 58), bevel=3)
    # The floor: wet flagstones.
    gradient(draw, (0, 560, 1024, 768), (74, 70, 64), (40, 38, 34))
    draw.line([(0, 560), (1024, 560)], fill=(30, 26, 22), width=4)
    for y in range(580, 768, 36):
        for x in range(-40 + (y // 36 % 2) * 60, 1024, 120):
            draw.rounded_rectangle((x + 3, y, x + 117, y + 32), radius=4, outline=(30, 28, 24), width=2)
    # The steps down from the trap door, lit from above.
    for step in range(7):
        top = 120 + step * 62
        left = 20 + step * 16
        tone = (150 - step * 10, 140 - step * 10, 124 - step * 9)
        shaded_box(draw, (left, top, left + 190, top + 62), tone, bevel=3)
    draw.rectangle((20, 0, 210, 120), fill=(30, 26, 22), outline=OUTLINE, width=3)
    draw.polygon([(40, 0), (190, 0), (180, 110), (50, 110)], fill=(170, 160, 130))
    # The barrels and the tank along the right wall (room for the cellar's valves and pumps).
    for x in (770, 880):
        draw.ellipse((x - 50, 420, x + 50, 450), fill=(90, 60, 34), outline=OUTLINE, width=2)
        draw.rectangle((x - 50, 435, x + 50, 560), fill=(110, 74, 42), outline=OUTLINE, width=2)
        draw.ellipse((x - 50, 545, x + 50, 575), fill=(90, 60, 34), outline=OUTLINE, width=2)
        for y in (460, 530):
            draw.line([(x - 50, y), (x + 50, y)], fill=IRON, width=6)
        draw.line([(x - 40, 440), (x - 40, 560)], fill=lighter((110, 74, 42)), width=3)
    shaded_box(draw, (600, 300, 720, 560), (84, 96, 92), radius=6)
    for y in (330, 400, 470, 540):
        draw.line([(604, y), (716, y)], fill=(50, 58, 56), width=4)
    # The lamp's cable: from the fuse box's top right up the wall and along the vault to the hook.
    draw.line([(570, 250), (570, 96), (512, 96), (512, 86)], fill=(30, 26, 20), width=5)
    draw.ellipse((504, 78, 520, 94), fill=IRON, outline=OUTLINE)
    title(draw, "The Cellar")
    return picture


def cellar_dark():
    """The dark over the cellar: black everywhere but where the trap door lets in the foot's light, a cone
    down the steps that reaches the fuse box beside them."""
    from PIL import Image, ImageDraw, ImageFilter
    mask = Image.new("L", (1024, 768), 220)
    draw = ImageDraw.Draw(mask)
    draw.polygon([(20, 0), (230, 0), (560, 520), (120, 600)], fill=90)
    draw.ellipse((250, 220, 630, 500), fill=70)
    mask = mask.filter(ImageFilter.GaussianBlur(28))
    picture = Image.new("RGBA", (1024, 768), (4, 6, 12, 0))
    picture.putalpha(mask)
    # The title stays readable over the dark.
    title(ImageDraw.Draw(picture), "The Cellar")
    return picture


def fusebox(opened):
    """The fuse box (240 x 220): a grey iron case on the wall. Shut, its door with a lightning sign; open, its
    back board with the mains cable in from the left, three pairs of brass clips in a row with copper wire
    between them, and the lamp's cable out at the right."""
    picture, draw = canvas(*FUSEBOX_SIZE)
    width, height = FUSEBOX_SIZE
    shaded_box(draw, (0, 0, width, height), (110, 116, 118), radius=6, bevel=4)
    if not opened:
        shaded_box(draw, (14, 14, width - 14, height - 14), (130, 136, 138), radius=4)
        draw.polygon([(158, 50), (130, 116), (152, 116), (138, 172), (176, 96), (154, 96), (172, 50)],
                     fill=(240, 200, 40), outline=OUTLINE)
        draw.rectangle((width - 34, 96, width - 22, 124), fill=IRON, outline=OUTLINE)
        return picture
    gradient(draw, (14, 14, width - 14, height - 14), (60, 54, 46), (40, 36, 30))
    face = font(14, bold=True)
    draw.text((width // 2, 34), "MAINS              LAMP", font=face, fill=(220, 210, 180), anchor="mm")
    # The mains in at the left, the lamp's cable out at the right, copper between the clips.
    draw.line([(0, 120), (36, 120)], fill=(20, 18, 16), width=8)
    draw.line([(width - 36, 120), (width, 120)], fill=(20, 18, 16), width=8)
    for (x, _), (nx, _) in zip(FUSE_CENTRES, FUSE_CENTRES[1:]):
        draw.line([(x + 24, 120), (nx - 24, 120)], fill=(200, 110, 50), width=5)
    draw.line([(36, 120), (FUSE_CENTRES[0][0] - 24, 120)], fill=(200, 110, 50), width=5)
    draw.line([(FUSE_CENTRES[-1][0] + 24, 120), (width - 36, 120)], fill=(200, 110, 50), width=5)
    for x, y in FUSE_CENTRES:
        for side in (-1, 1):
            cx = x + side * 24
            shaded_box(draw, (cx - 6, y - 12, cx + 6, y + 12), BRASS, bevel=2)
    draw.text((width // 2, height - 34), "1           2           3", font=face, fill=(220, 210, 180), anchor="mm")
    return picture


def fuse():
    """A ceramic fuse cartridge (64 x 24), brass caps at both ends: laid across a pair of clips it closes the
    line."""
    picture, draw = canvas(64, 24)
    shaded_box(draw, (10, 3, 54, 21), (236, 230, 214), radius=6)
    for x in (0, 50):
        shaded_box(draw, (x, 2, x + 14, 22), BRASS, radius=3, bevel=2)
    draw.line([(20, 12), (44, 12)], fill=(150, 40, 30), width=2)
    return picture


def bulb(lit):
    """The bulb hanging from the vault (120 x 200): its flex, a brass holder and the glass; lit, a warm glow
    round it."""
    from PIL import Image, ImageDraw, ImageFilter
    picture, draw = canvas(120, 200)
    if lit:
        glow = Image.new("RGBA", (120, 200), (0, 0, 0, 0))
        ImageDraw.Draw(glow).ellipse((4, 64, 116, 176), fill=(255, 220, 120, 150))
        picture = Image.alpha_composite(picture, glow.filter(ImageFilter.GaussianBlur(12)))
        draw = ImageDraw.Draw(picture)
    draw.line([(60, 0), (60, 80)], fill=(30, 26, 20), width=4)
    shaded_box(draw, (48, 78, 72, 104), BRASS, radius=3, bevel=2)
    glass = (255, 236, 160) if lit else (150, 156, 160)
    shaded_disc(draw, (60, 130), 28, glass, width=2)
    draw.line([(52, 104), (52, 124), (60, 132), (68, 124), (68, 104)], fill=(255, 140, 40) if lit else (70, 70, 70),
              width=2)
    return picture


CELLAR_PICTURES = {
    "lighthouse_trapdoor_shut.png": trapdoor_shut,
    "lighthouse_trapdoor_open.png": trapdoor_open,
    "trapdoor_closeup.png": trapdoor_closeup,
    "trapdoor_sickle_left.png": lambda: sickle(True),
    "trapdoor_sickle_right.png": lambda: sickle(False),
    "cellar_background.png": cellar_background,
    "cellar_dark.png": cellar_dark,
    "cellar_fusebox_shut.png": lambda: fusebox(False),
    "cellar_fusebox_open.png": lambda: fusebox(True),
    "cellar_fuse.png": fuse,
    "cellar_bulb_dark.png": lambda: bulb(False),
    "cellar_bulb_lit.png": lambda: bulb(True),
}


def write_cellar_art(folder):
    for name, draw in CELLAR_PICTURES.items():
        draw().save(os.path.join(folder, name), optimize=True)
