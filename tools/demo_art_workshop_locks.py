"""The workshop's two locks on the way to the oil (tools/make-demo-art.py calls write_art): grandfather's chest
on the floor and the close-up of its padlock (a brass body whose dial carries four tumblers, two turning knobs,
the little key that frees the dial), and the cellar lamp's switch panel by the cellar door (four symbols on
four sockets round a push button), the lamp over the door, unlit and lit, and the darkness behind the door
until it burns."""
import math
import os

from PIL import Image, ImageDraw, ImageFilter

OUTLINE = (28, 20, 12, 255)
BRASS = (200, 155, 60)
IRON = (70, 72, 78)
OAK = (112, 70, 36)


def shade(colour, factor, alpha=255):
    return tuple(max(0, min(255, int(c * factor))) for c in colour[:3]) + (alpha,)


def planks(draw, box, colour, count):
    """Boards side by side, each lit from the top, with dark seams."""
    left, top, right, bottom = box
    width = (right - left) / count
    for y in range(top, bottom):
        t = (y - top) / max(1, bottom - top)
        draw.line([(left, y), (right, y)], fill=shade(colour, 1.2 - 0.45 * t))
    for i in range(1, count):
        x = int(left + i * width)
        draw.line([(x, top), (x, bottom)], fill=shade(colour, 0.5), width=2)


def iron_band(draw, box):
    left, top, right, bottom = box
    draw.rectangle(box, fill=shade(IRON, 1.0), outline=OUTLINE)
    draw.line([(left + 1, top + 1), (right - 1, top + 1)], fill=shade(IRON, 1.7))
    for x in range(left + 6, right - 3, 16):
        y = (top + bottom) // 2
        draw.ellipse((x - 2, y - 2, x + 2, y + 2), fill=shade(IRON, 1.8), outline=OUTLINE)


def small_padlock(draw, cx, top, scale):
    """A padlock hanging from its hasp, closed: the shackle's loop and the brass body with a round dial."""
    s = scale
    draw.arc((cx - 9 * s, top, cx + 9 * s, top + 18 * s), 180, 360, fill=shade(IRON, 1.5), width=max(2, int(3 * s)))
    draw.line([(cx - 9 * s, top + 9 * s), (cx - 9 * s, top + 14 * s)], fill=shade(IRON, 1.5), width=max(2, int(3 * s)))
    draw.line([(cx + 9 * s, top + 9 * s), (cx + 9 * s, top + 14 * s)], fill=shade(IRON, 1.5), width=max(2, int(3 * s)))
    body = (cx - 13 * s, top + 13 * s, cx + 13 * s, top + 36 * s)
    draw.rounded_rectangle(body, radius=int(4 * s), fill=shade(BRASS, 1.05), outline=OUTLINE, width=max(1, int(s)))
    draw.ellipse((cx - 7 * s, top + 18 * s, cx + 7 * s, top + 32 * s), fill=shade(IRON, 1.2), outline=OUTLINE)
    draw.line([(cx - 10 * s, top + 15 * s), (cx + 10 * s, top + 15 * s)], fill=shade(BRASS, 1.45))


def chest(opened):
    """Grandfather's chest (148 x 110) standing on the floor: oak boards, iron bands and corners; shut, its
    lid's hasp holds the padlock; open, the lid stands up behind and the red felt inside is dark."""
    image = Image.new("RGBA", (148, 110), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((4, 96, 144, 110), fill=(0, 0, 0, 90))
    if opened:
        # The lid raised: its inside, seen from the front, above the box.
        planks(draw, (10, 0, 138, 40), shade(OAK, 0.8), 5)
        draw.rectangle((10, 0, 138, 40), outline=OUTLINE, width=2)
        iron_band(draw, (10, 30, 138, 38))
        draw.rectangle((8, 40, 140, 54), fill=(90, 26, 24, 255), outline=OUTLINE, width=2)
        draw.rectangle((14, 44, 134, 54), fill=(50, 14, 12, 255))
    else:
        # The rounded lid.
        for y in range(18, 52):
            t = (y - 18) / 34.0
            draw.line([(8, y), (140, y)], fill=shade(OAK, 1.3 - 0.4 * t))
        draw.chord((8, 8, 140, 40), 180, 360, fill=shade(OAK, 1.35), outline=OUTLINE, width=2)
        draw.line([(8, 24), (8, 52)], fill=OUTLINE, width=2)
        draw.line([(140, 24), (140, 52)], fill=OUTLINE, width=2)
        iron_band(draw, (8, 46, 140, 54))
    planks(draw, (8, 54, 140, 100), OAK, 4)
    draw.rectangle((8, 54, 140, 100), outline=OUTLINE, width=2)
    iron_band(draw, (8, 90, 140, 98))
    for x in (8, 128):
        draw.rectangle((x, 54, x + 12, 100), fill=shade(IRON, 1.05), outline=OUTLINE)
    if not opened:
        # The hasp over the lid's edge and the padlock on it.
        draw.rectangle((66, 40, 82, 64), fill=shade(IRON, 1.3), outline=OUTLINE)
        small_padlock(draw, 74, 52, 1.0)
    else:
        draw.rectangle((66, 40, 82, 48), fill=shade(IRON, 1.3), outline=OUTLINE)
        draw.rectangle((68, 56, 80, 66), fill=shade(IRON, 1.1), outline=OUTLINE)
    return image


PADLOCK_CENTRE = (112, 136)


def padlock_frame():
    """The padlock's close-up (224 x 224): the chest's front behind, the iron hasp across, the padlock's steel
    shackle through it and its brass body, whose round window shows the dial; a notch above the window marks
    the tumbler the dial is set to."""
    image = Image.new("RGBA", (224, 224), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((0, 0, 223, 223), radius=12, fill=(30, 20, 12, 235), outline=OUTLINE, width=3)
    planks(draw, (8, 8, 215, 215), shade(OAK, 0.9), 4)
    iron_band(draw, (8, 28, 215, 40))
    # The hasp and the shackle through it.
    draw.rectangle((96, 14, 128, 56), fill=shade(IRON, 1.25), outline=OUTLINE, width=2)
    draw.rectangle((104, 24, 120, 34), fill=(20, 20, 24, 255))
    draw.arc((76, 10, 148, 84), 180, 360, fill=OUTLINE, width=14)
    draw.arc((78, 12, 146, 82), 180, 360, fill=shade(IRON, 1.7), width=10)
    for x in (77, 137):
        draw.rectangle((x, 46, x + 10, 74), fill=shade(IRON, 1.7), outline=OUTLINE)
    # The brass body, shaded from the top left.
    cx, cy = PADLOCK_CENTRE
    body = Image.new("RGBA", (224, 224), (0, 0, 0, 0))
    bd = ImageDraw.Draw(body)
    for i in range(150):
        t = i / 149.0
        bd.line([(37 + i, 70), (37 + i, 206)], fill=shade(BRASS, 1.35 - 0.55 * t))
    mask = Image.new("L", (224, 224), 0)
    ImageDraw.Draw(mask).rounded_rectangle((37, 70, 187, 206), radius=22, fill=255)
    image.paste(body, (0, 0), mask)
    draw.rounded_rectangle((37, 70, 187, 206), radius=22, outline=OUTLINE, width=3)
    draw.line([(50, 76), (174, 76)], fill=shade(BRASS, 1.6), width=2)
    # The dial's window, dark round the dial, and the notch above it.
    draw.ellipse((cx - 56, cy - 56, cx + 56, cy + 56), fill=(36, 26, 10, 255), outline=OUTLINE, width=3)
    draw.polygon([(cx - 7, cy - 66), (cx + 7, cy - 66), (cx, cy - 55)], fill=(200, 30, 24, 255), outline=OUTLINE)
    # Screws in the body's corners.
    for x, y in ((50, 84), (174, 84), (50, 194), (174, 194)):
        draw.ellipse((x - 4, y - 4, x + 4, y + 4), fill=shade(BRASS, 0.75), outline=OUTLINE)
        draw.line([(x - 3, y), (x + 3, y)], fill=OUTLINE)
    return image


def padlock_wheel():
    """The dial (100 x 100): a steel disc with a knurled rim, a boss in the middle and four sockets, top,
    right, bottom and left, where its tumblers sit."""
    size = 100
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    c = size / 2
    for r in range(48, 0, -1):
        t = r / 48.0
        draw.ellipse((c - r, c - r, c + r, c + r), fill=shade((150, 156, 168), 0.75 + 0.5 * (1 - t)))
    for k in range(40):
        a = k * 2 * math.pi / 40
        draw.line([(c + 44 * math.cos(a), c + 44 * math.sin(a)), (c + 49 * math.cos(a), c + 49 * math.sin(a))],
                  fill=OUTLINE, width=1)
    draw.ellipse((1, 1, size - 2, size - 2), outline=OUTLINE, width=2)
    for x, y in ((50, 16), (84, 50), (50, 84), (16, 50)):
        draw.ellipse((x - 13, y - 13, x + 13, y + 13), fill=(40, 42, 48, 255), outline=OUTLINE, width=2)
    draw.ellipse((c - 12, c - 12, c + 12, c + 12), fill=shade(BRASS, 1.1), outline=OUTLINE, width=2)
    draw.ellipse((c - 4, c - 4, c + 4, c + 4), fill=OUTLINE)
    return image


def tumbler(state):
    """A tumbler (20 x 20): turned wrong it shows its dark steel face with a red bar; turned right its brass
    face with a bright star."""
    image = Image.new("RGBA", (20, 20), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    if state == 0:
        draw.ellipse((1, 1, 18, 18), fill=(80, 84, 96, 255), outline=OUTLINE, width=2)
        draw.rectangle((5, 8, 14, 11), fill=(190, 40, 30, 255), outline=OUTLINE)
    else:
        draw.ellipse((1, 1, 18, 18), fill=shade(BRASS, 1.3), outline=OUTLINE, width=2)
        star = [(10 + (7 if k % 2 == 0 else 3) * math.sin(k * math.pi / 5),
                 10 - (7 if k % 2 == 0 else 3) * math.cos(k * math.pi / 5)) for k in range(10)]
        draw.polygon(star, fill=(255, 240, 170, 255), outline=(110, 70, 10, 255))
    return image


def knob_body(look):
    """A brass knob's round body (40 x 40) with its shadow: lighter under the pointer, pressed in (darker and
    lower) when held. Returns the picture, its drawing and how far down it is pressed."""
    image = Image.new("RGBA", (40, 40), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    lift = {"up": 1.0, "over": 1.2, "down": 0.8}[look]
    dy = 2 if look == "down" else 0
    draw.ellipse((2, 4, 38, 40), fill=(0, 0, 0, 90))
    for r in range(17, 0, -1):
        t = r / 17.0
        draw.ellipse((20 - r, 19 - r + dy, 20 + r, 19 + r + dy), fill=shade(BRASS, lift * (0.8 + 0.5 * (1 - t))))
    draw.ellipse((3, 2 + dy, 37, 36 + dy), outline=OUTLINE, width=2)
    return image, draw, dy


def knob(clockwise, look):
    """A turning knob (40 x 40): a brass button with a curved arrow, clockwise or not; lighter under the
    pointer, pressed in (darker, its arrow lower) when held."""
    image, draw, dy = knob_body(look)
    box = (10, 9 + dy, 30, 29 + dy)
    draw.arc(box, 200, 340 + 60, fill=OUTLINE, width=4)
    draw.arc(box, 200, 340 + 60, fill=(250, 235, 190, 255), width=2)
    # The arrow's head at the arc's end: clockwise at 40 degrees (lower right), else mirrored.
    tip = [(29, 22), (33, 14), (24, 16)]
    if not clockwise:
        image = image.transpose(Image.FLIP_LEFT_RIGHT)
        draw = ImageDraw.Draw(image)
        tip = [(40 - x, y) for x, y in tip]
    draw.polygon([(x, y + dy) for x, y in tip], fill=(250, 235, 190, 255), outline=OUTLINE)
    return image


def padlock_key(width, height):
    """The padlock's little key: brass, a clover bow threaded with a red ribbon, a short hollow shaft with a
    single bit; small and bright beside the steel store key."""
    image = Image.new("RGBA", (128, 80), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    gold, dark, light = shade(BRASS, 1.15), (90, 60, 15, 255), (250, 225, 140, 255)
    for cx, cy in ((26, 24), (26, 52), (12, 38)):
        draw.ellipse((cx - 13, cy - 13, cx + 13, cy + 13), fill=gold, outline=dark, width=3)
    draw.ellipse((16, 28, 36, 48), fill=gold, outline=dark, width=2)
    draw.ellipse((21, 33, 31, 43), fill=(0, 0, 0, 0), outline=dark, width=2)
    draw.rectangle((36, 34, 110, 42), fill=gold, outline=dark, width=2)
    draw.line([(40, 36), (106, 36)], fill=light, width=2)
    draw.rectangle((94, 42, 106, 58), fill=gold, outline=dark, width=2)
    draw.polygon([(4, 60), (16, 44), (22, 50), (12, 74)], fill=(190, 30, 40, 255), outline=(90, 10, 15, 255))
    if (width, height) == (128, 80):
        return image
    # Smaller, the key keeps its proportions in the middle of the picture.
    scale = min(width / 128.0, height / 80.0)
    small = image.resize((int(128 * scale), int(80 * scale)), Image.LANCZOS)
    picture = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    picture.alpha_composite(small, ((width - small.width) // 2, (height - small.height) // 2))
    return picture


ICON_COLOURS = {"sun": (240, 190, 40), "star": (250, 240, 170), "moon": (170, 200, 240), "flame": (250, 120, 40)}


def symbol(draw, name, c, r, colour):
    if name == "sun":
        draw.ellipse((c - r * 0.45, c - r * 0.45, c + r * 0.45, c + r * 0.45), fill=colour, outline=OUTLINE)
        for k in range(8):
            a = k * math.pi / 4
            draw.line([(c + r * 0.6 * math.cos(a), c + r * 0.6 * math.sin(a)),
                       (c + r * 0.85 * math.cos(a), c + r * 0.85 * math.sin(a))], fill=colour, width=2)
    elif name == "star":
        star = [(c + (r * 0.85 if k % 2 == 0 else r * 0.35) * math.sin(k * math.pi / 5),
                 c - (r * 0.85 if k % 2 == 0 else r * 0.35) * math.cos(k * math.pi / 5)) for k in range(10)]
        draw.polygon(star, fill=colour, outline=OUTLINE)
    elif name == "moon":
        draw.ellipse((c - r * 0.7, c - r * 0.7, c + r * 0.7, c + r * 0.7), fill=colour, outline=OUTLINE)
        draw.ellipse((c - r * 0.3, c - r * 0.85, c + r * 0.9, c + r * 0.45), fill=(30, 36, 60, 255))
    else:
        draw.polygon([(c, c - r * 0.85), (c + r * 0.5, c + r * 0.1), (c + r * 0.35, c + r * 0.7),
                      (c - r * 0.35, c + r * 0.7), (c - r * 0.5, c + r * 0.1)], fill=colour, outline=OUTLINE)
        draw.polygon([(c, c - r * 0.2), (c + r * 0.2, c + r * 0.3), (c, c + r * 0.6), (c - r * 0.2, c + r * 0.3)],
                     fill=(255, 240, 160, 255))


def icon(name, good):
    """A symbol's enamel disc (28 x 28): on its own socket it glows in its colour on a dark blue ground,
    anywhere else (and in flight) it is grey and dull."""
    image = Image.new("RGBA", (28, 28), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    ground = (30, 36, 60, 255) if good else (58, 58, 62, 255)
    draw.ellipse((1, 1, 26, 26), fill=ground, outline=shade(BRASS, 1.1) if good else (110, 110, 110, 255), width=2)
    colour = ICON_COLOURS[name] if good else (130, 130, 134)
    symbol(draw, name, 13.5, 11, colour + (255,))
    return image


ICON_PLACES = {"sun": (56, 22), "star": (90, 56), "moon": (56, 90), "flame": (22, 56)}


def icon_panel(lit):
    """The cellar lamp's switch panel (112 x 112) on the wall: a brass frame round a dark board, four sockets
    round the push button's well, each with its symbol engraved small beside it, and a little glass at the top
    corner that shows green once the lamp burns."""
    image = Image.new("RGBA", (112, 112), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((0, 0, 111, 111), radius=10, fill=shade(BRASS, 1.0), outline=OUTLINE, width=2)
    draw.line([(8, 3), (103, 3)], fill=shade(BRASS, 1.5), width=2)
    draw.rounded_rectangle((6, 6, 105, 105), radius=8, fill=(34, 30, 34, 255), outline=OUTLINE)
    for name, (x, y) in ICON_PLACES.items():
        draw.ellipse((x - 16, y - 16, x + 16, y + 16), fill=(18, 16, 18, 255), outline=shade(BRASS, 0.8), width=2)
    draw.ellipse((38, 38, 74, 74), fill=(18, 16, 18, 255), outline=shade(BRASS, 0.8), width=2)
    # The engraved marks of the right places, in the board's corners beside them.
    for name, (x, y) in (("sun", (86, 20)), ("star", (92, 92)), ("moon", (20, 92)), ("flame", (20, 20))):
        small = Image.new("RGBA", (16, 16), (0, 0, 0, 0))
        symbol(ImageDraw.Draw(small), name, 8, 7, shade(BRASS, 0.9))
        image.alpha_composite(small, (x - 8, y - 8))
    glass = (90, 230, 110, 255) if lit else (30, 60, 36, 255)
    draw.ellipse((48, -1 + 2, 64, 10), fill=glass, outline=OUTLINE)
    return image


def icon_button(look):
    """The panel's push button (32 x 32): a round brass button with a circular arrow, lighter under the
    pointer, pressed in when held."""
    image = knob(True, look).resize((32, 32), Image.LANCZOS)
    return image


def cellar_lamp(lit):
    """The lamp over the cellar door (44 x 56): an iron bracket from the wall and a caged glass, dark until
    it burns, then yellow with a soft halo."""
    image = Image.new("RGBA", (44, 56), (0, 0, 0, 0))
    if lit:
        halo = Image.new("RGBA", (44, 56), (0, 0, 0, 0))
        ImageDraw.Draw(halo).ellipse((2, 12, 42, 54), fill=(255, 210, 90, 150))
        image.alpha_composite(halo.filter(ImageFilter.GaussianBlur(5)))
    draw = ImageDraw.Draw(image)
    draw.line([(22, 0), (22, 14)], fill=OUTLINE, width=4)
    draw.line([(22, 1), (22, 13)], fill=shade(IRON, 1.5), width=2)
    draw.polygon([(12, 14), (32, 14), (26, 8), (18, 8)], fill=shade(IRON, 1.2), outline=OUTLINE)
    glass = (255, 220, 110, 255) if lit else (60, 58, 50, 255)
    draw.rounded_rectangle((14, 16, 30, 44), radius=5, fill=glass, outline=OUTLINE, width=2)
    if lit:
        draw.ellipse((18, 24, 26, 36), fill=(255, 250, 220, 255))
    for x in (18, 26):
        draw.line([(x, 16), (x, 44)], fill=shade(IRON, 1.1), width=1)
    draw.rectangle((12, 44, 32, 48), fill=shade(IRON, 1.2), outline=OUTLINE)
    return image


def cellar_dark():
    """The cellar's darkness behind the open door (132 x 270): black, a shade lighter at the top where the
    first steps go down."""
    image = Image.new("RGBA", (132, 270), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for y in range(270):
        t = y / 269.0
        draw.line([(0, y), (131, y)], fill=(10, 8, 8, int(215 + 35 * t)))
    for i, y in enumerate((24, 44, 64)):
        draw.line([(8 + 6 * i, y), (124 - 6 * i, y)], fill=(40, 34, 30, 255), width=2)
    return image


PICTURES = {
    "workshop_chest.png": lambda: chest(False),
    "workshop_chest_open.png": lambda: chest(True),
    "workshop_padlock_frame.png": padlock_frame,
    "workshop_padlock_wheel.png": padlock_wheel,
    "workshop_padlock_tumbler_0.png": lambda: tumbler(0),
    "workshop_padlock_tumbler_1.png": lambda: tumbler(1),
    "workshop_padlock_left.png": lambda: knob(False, "up"),
    "workshop_padlock_left_over.png": lambda: knob(False, "over"),
    "workshop_padlock_left_down.png": lambda: knob(False, "down"),
    "workshop_padlock_right.png": lambda: knob(True, "up"),
    "workshop_padlock_right_over.png": lambda: knob(True, "over"),
    "workshop_padlock_right_down.png": lambda: knob(True, "down"),
    "padlock_key.png": lambda: padlock_key(44, 20),
    "padlock_key_icon.png": lambda: padlock_key(128, 80),
    "workshop_icon_panel.png": lambda: icon_panel(False),
    "workshop_icon_panel_lit.png": lambda: icon_panel(True),
    "workshop_icon_button.png": lambda: icon_button("up"),
    "workshop_icon_button_over.png": lambda: icon_button("over"),
    "workshop_icon_button_down.png": lambda: icon_button("down"),
    "workshop_cellar_lamp.png": lambda: cellar_lamp(False),
    "workshop_cellar_lamp_lit.png": lambda: cellar_lamp(True),
    "workshop_cellar_dark.png": cellar_dark,
}
for _name in ICON_COLOURS:
    PICTURES["workshop_icon_%s_good.png" % _name] = (lambda n: lambda: icon(n, True))(_name)
    PICTURES["workshop_icon_%s_bad.png" % _name] = (lambda n: lambda: icon(n, False))(_name)


def write_art(folder):
    for name, draw in PICTURES.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)
