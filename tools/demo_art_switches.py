"""The pictures of the lighthouse's switch boards (make-demo-art.py calls `write_switches_art(folder)`): in the
cellar the keeper's light board of three brass push buttons, the two wall lamps it lights, the shadow over the
drum's alcove until they burn, the story drum's wooden housing, its two gears and its four pictures (a ship, the
lighthouse, a storm wave and the keeper's name plate); in the lamp room the wiring panel on the lamp's pedestal,
its motor gauge (at rest, a third, full and sparking), its pilot light, its switches and the lamp's beam.

Drawn with Pillow: every object is filled, shaded from the top left and outlined.
"""
import math
import os

from PIL import Image, ImageDraw, ImageFilter

from demo_art_clockroom import (BRASS, BRASS_DARK, IRON, IRON_DARK, OUTLINE, WOOD, canvas, darker, font, gear_shape,
                                lighter, shaded_box, shaded_disc)

# lighthousecellar.xml: the light board at (290, 140) with its buttons 48 apart; the drum's housing at (760, 120).
LIGHTBOARD_SIZE = (164, 90)
BUTTON_XS = (16, 64, 112)
BUTTON_SIZE = 36
LAMP_SIZE = (44, 70)
ALCOVE_SIZE = (320, 240)
HOUSING_SIZE = (220, 170)
DRUM_SIZE = (100, 60)
# lamproom.xml: the wiring panel on the lamp's pedestal at (580, 450).
PANEL_SIZE = (200, 140)
GAUGE_SIZE = (70, 60)
PILOT_SIZE = (40, 40)
SWITCH_SIZE = (40, 50)


def lightboard():
    """A board of dark oak with a brass plate, a little bulb engraved on it and three sockets for the buttons."""
    picture, draw = canvas(*LIGHTBOARD_SIZE)
    width, height = LIGHTBOARD_SIZE
    shaded_box(draw, (0, 0, width, height), darker(WOOD, 0.8), radius=6, bevel=4)
    shaded_box(draw, (8, 6, width - 8, 24), BRASS, radius=3, bevel=2)
    draw.ellipse((width // 2 - 5, 9, width // 2 + 5, 19), outline=BRASS_DARK, width=2)
    draw.line([(width // 2, 19), (width // 2, 22)], fill=BRASS_DARK, width=2)
    for x in BUTTON_XS:
        draw.ellipse((x - 3, 33, x + BUTTON_SIZE + 3, 33 + BUTTON_SIZE + 6), fill=IRON_DARK, outline=OUTLINE)
    for x in (8, width - 12):
        shaded_disc(draw, (x + 2, height - 10), 4, BRASS)
    return picture


def light_button(state):
    """A round brass push button: off dull, over brighter, on glowing amber."""
    size = BUTTON_SIZE
    picture, draw = canvas(size, size)
    if state == "on":
        glow = Image.new("RGBA", (size, size), (0, 0, 0, 0))
        ImageDraw.Draw(glow).ellipse((0, 0, size - 1, size - 1), fill=(255, 200, 90, 160))
        picture = Image.alpha_composite(picture, glow.filter(ImageFilter.GaussianBlur(3)))
        draw = ImageDraw.Draw(picture)
    colour = {"off": darker(BRASS, 0.75), "over": BRASS, "on": (255, 214, 110)}[state]
    shaded_disc(draw, (size // 2, size // 2), size // 2 - 4, colour)
    draw.ellipse((size // 2 - 5, size // 2 - 5, size // 2 + 5, size // 2 + 5), outline=darker(colour, 0.5), width=2)
    return picture


def wall_lamp(lit):
    """A wall sconce: an iron bracket and a glass chimney, dark or burning with a warm halo."""
    width, height = LAMP_SIZE
    picture, draw = canvas(width, height)
    if lit:
        glow = Image.new("RGBA", (width, height), (0, 0, 0, 0))
        ImageDraw.Draw(glow).ellipse((0, 4, width - 1, 50), fill=(255, 214, 120, 150))
        picture = Image.alpha_composite(picture, glow.filter(ImageFilter.GaussianBlur(6)))
        draw = ImageDraw.Draw(picture)
    draw.rectangle((18, 44, 26, height - 2), fill=IRON, outline=OUTLINE)
    draw.line([(22, 56), (6, 66)], fill=IRON, width=4)
    glass = (255, 232, 150) if lit else (120, 126, 130)
    shaded_box(draw, (12, 12, 32, 44), glass, radius=6, bevel=2)
    shaded_box(draw, (10, 40, 34, 48), BRASS, radius=2, bevel=2)
    if lit:
        draw.polygon([(22, 20), (18, 34), (26, 34)], fill=(255, 150, 40), outline=(200, 90, 20))
    return picture


def alcove_dark():
    """The shadow over the drum's alcove, darkest in its middle, feathered at its edges."""
    mask = Image.new("L", ALCOVE_SIZE, 0)
    ImageDraw.Draw(mask).rounded_rectangle((16, 16, ALCOVE_SIZE[0] - 16, ALCOVE_SIZE[1] - 16), radius=30, fill=225)
    mask = mask.filter(ImageFilter.GaussianBlur(12))
    picture = Image.new("RGBA", ALCOVE_SIZE, (4, 6, 12, 0))
    picture.putalpha(mask)
    return picture


def drum_housing():
    """The story drum's wooden housing: a frame with the drum's window at the top right, brass corners and the
    gears' axles below it."""
    picture, draw = canvas(*HOUSING_SIZE)
    width, height = HOUSING_SIZE
    shaded_box(draw, (0, 0, width, height), WOOD, radius=8, bevel=4)
    draw.rectangle((96, 26, 204, 94), fill=IRON_DARK, outline=OUTLINE, width=2)
    for x, y in ((8, 8), (width - 14, 8), (8, height - 14), (width - 14, height - 14)):
        shaded_box(draw, (x, y, x + 8, y + 8), BRASS, bevel=1)
    face = font(10, bold=True)
    draw.text((150, 15), "THE KEEPER'S TALE", font=face, fill=(236, 214, 160), anchor="mm")
    return picture


def gear(size, teeth, over=False):
    picture, draw = canvas(size, size)
    colour = lighter(BRASS, 1.12) if over else BRASS
    gear_shape(draw, (size // 2, size // 2), size // 2 - 2, size // 2 - 9, teeth, colour, hole=3)
    return picture


def drum_picture(index):
    """One of the drum's four pictures on a parchment ground: a ship, the lighthouse, a storm wave, and the
    keeper's name plate, AMOS VANE."""
    width, height = DRUM_SIZE
    picture, draw = canvas(width, height, (226, 208, 164, 255))
    draw.rectangle((0, 0, width - 1, height - 1), outline=OUTLINE, width=2)
    ink = (60, 40, 24)
    if index == 0:
        draw.polygon([(22, 40), (78, 40), (70, 50), (30, 50)], fill=(120, 72, 40), outline=OUTLINE)
        draw.line([(50, 12), (50, 40)], fill=ink, width=3)
        draw.polygon([(52, 14), (72, 36), (52, 36)], fill=(244, 240, 228), outline=OUTLINE)
        draw.line([(8, 52), (92, 52)], fill=(60, 90, 140), width=3)
    elif index == 1:
        draw.polygon([(42, 52), (58, 52), (55, 18), (45, 18)], fill=(236, 236, 230), outline=OUTLINE)
        for y in (28, 40):
            draw.rectangle((44, y, 56, y + 5), fill=(180, 40, 30))
        draw.rectangle((43, 10, 57, 18), fill=(255, 220, 100), outline=OUTLINE)
        draw.polygon([(57, 12), (96, 4), (96, 22)], fill=(255, 236, 150))
        draw.line([(6, 54), (94, 54)], fill=(60, 90, 140), width=3)
    elif index == 2:
        for k in range(3):
            x = 10 + k * 28
            draw.arc((x, 18, x + 34, 52), 180, 330, fill=(40, 70, 120), width=5)
        draw.line([(20, 8), (30, 16), (24, 18), (36, 28)], fill=(250, 230, 90), width=3)
    else:
        shaded_box(draw, (5, 8, width - 5, height - 8), BRASS, radius=4, bevel=2)
        face = font(10, bold=True)
        draw.text((width // 2, height // 2 - 7), "KEEPER", font=font(8, bold=True), fill=(90, 60, 20), anchor="mm")
        draw.text((width // 2, height // 2 + 6), "AMOS VANE", font=face, fill=(60, 36, 10), anchor="mm")
    return picture


def wiring_panel():
    """The lamp's wiring panel: an iron plate on the pedestal, the motor's gauge and pilot light at the top,
    three switch sockets wired to them below, the wires drawn between."""
    picture, draw = canvas(*PANEL_SIZE)
    width, height = PANEL_SIZE
    shaded_box(draw, (0, 0, width, height), IRON, radius=6, bevel=4)
    face = font(10, bold=True)
    draw.text((55, 14), "MOTOR", font=face, fill=(230, 220, 190), anchor="mm")
    draw.text((160, 14), "PILOT", font=face, fill=(230, 220, 190), anchor="mm")
    copper = (200, 110, 50)
    for x in (40, 100, 160):
        draw.rectangle((x - 22, 86, x + 22, 138), fill=IRON_DARK, outline=OUTLINE)
    draw.line([(40, 88), (40, 70)], fill=copper, width=3)
    draw.line([(100, 88), (100, 76), (60, 76), (60, 70)], fill=copper, width=3)
    draw.line([(104, 88), (104, 60), (150, 60), (150, 50)], fill=(90, 160, 200), width=3)
    draw.line([(160, 88), (160, 82), (80, 82), (80, 70)], fill=copper, width=3)
    return picture


def motor_gauge(count):
    """The motor's gauge: a dial whose needle stands at rest, a third and full; overloaded, red with sparks."""
    width, height = GAUGE_SIZE
    picture, draw = canvas(width, height)
    shaded_box(draw, (0, 0, width, height), darker(BRASS, 0.8), radius=6, bevel=2)
    ground = (255, 210, 200) if count >= 3 else (240, 232, 210)
    draw.pieslice((8, 10, width - 8, height + 22), 180, 360, fill=ground, outline=OUTLINE, width=2)
    draw.arc((14, 16, width - 14, height + 16), 300, 360, fill=(60, 160, 60), width=4)
    angle = math.radians(180 + min(count, 3) * 60 if count < 3 else 350)
    cx, cy = width / 2, height - 6
    draw.line([(cx, cy), (cx + 24 * math.cos(angle), cy + 24 * math.sin(angle))], fill=(170, 30, 20), width=3)
    shaded_disc(draw, (int(cx), int(cy)), 4, IRON)
    if count >= 3:
        for x, y in ((14, 10), (54, 8), (34, 4)):
            draw.line([(x - 5, y), (x + 5, y + 6)], fill=(255, 220, 60), width=2)
            draw.line([(x + 5, y), (x - 5, y + 6)], fill=(255, 160, 40), width=2)
    return picture


def pilot_light(lit):
    width, height = PILOT_SIZE
    picture, draw = canvas(width, height)
    if lit:
        glow = Image.new("RGBA", (width, height), (0, 0, 0, 0))
        ImageDraw.Draw(glow).ellipse((0, 0, width - 1, height - 1), fill=(120, 255, 140, 150))
        picture = Image.alpha_composite(picture, glow.filter(ImageFilter.GaussianBlur(4)))
        draw = ImageDraw.Draw(picture)
    shaded_box(draw, (6, 6, width - 6, height - 6), BRASS, radius=14, bevel=2)
    shaded_disc(draw, (width // 2, height // 2), 10, (90, 230, 110) if lit else (60, 80, 64))
    return picture


def wiring_switch(on):
    """A knife switch's lever in its socket: down when off, up when on (the check box's mark)."""
    width, height = SWITCH_SIZE
    picture, draw = canvas(width, height)
    shaded_box(draw, (4, 4, width - 4, height - 4), darker(IRON, 0.9), radius=4, bevel=2)
    if not on:
        draw.line([(width // 2, height // 2 + 4), (width // 2 + 10, height - 8)], fill=IRON_DARK, width=6)
        shaded_disc(draw, (width // 2 + 10, height - 8), 5, (170, 40, 30))
        return picture
    draw.line([(width // 2, height // 2 + 4), (width // 2 - 4, 10)], fill=(190, 190, 196), width=6)
    shaded_disc(draw, (width // 2 - 4, 10), 6, (60, 170, 60))
    return picture


def lamp_beam():
    """The great lamp's beam as the motor turns it: a wedge of warm light out through the glazing."""
    picture = Image.new("RGBA", (260, 300), (0, 0, 0, 0))
    ImageDraw.Draw(picture).polygon([(130, 150), (0, 40), (0, 110)], fill=(255, 236, 160, 120))
    ImageDraw.Draw(picture).polygon([(130, 150), (260, 190), (260, 260)], fill=(255, 236, 160, 90))
    return picture.filter(ImageFilter.GaussianBlur(4))


SWITCHES_PICTURES = {
    "cellar_lightboard.png": lightboard,
    "cellar_lightbutton_off.png": lambda: light_button("off"),
    "cellar_lightbutton_over.png": lambda: light_button("over"),
    "cellar_lightbutton_on.png": lambda: light_button("on"),
    "cellar_walllamp_dark.png": lambda: wall_lamp(False),
    "cellar_walllamp_lit.png": lambda: wall_lamp(True),
    "cellar_alcove_dark.png": alcove_dark,
    "cellar_drum_housing.png": drum_housing,
    "cellar_gear_big.png": lambda: gear(90, 12),
    "cellar_gear_big_over.png": lambda: gear(90, 12, over=True),
    "cellar_gear_small.png": lambda: gear(50, 8),
    "cellar_drum_0.png": lambda: drum_picture(0),
    "cellar_drum_1.png": lambda: drum_picture(1),
    "cellar_drum_2.png": lambda: drum_picture(2),
    "cellar_drum_3.png": lambda: drum_picture(3),
    "lamproom_wiring_panel.png": wiring_panel,
    "lamproom_motor_0.png": lambda: motor_gauge(0),
    "lamproom_motor_1.png": lambda: motor_gauge(1),
    "lamproom_motor_2.png": lambda: motor_gauge(2),
    "lamproom_motor_3.png": lambda: motor_gauge(3),
    "lamproom_pilot_0.png": lambda: pilot_light(False),
    "lamproom_pilot_1.png": lambda: pilot_light(True),
    "lamproom_switch_off.png": lambda: wiring_switch(False),
    "lamproom_switch_on.png": lambda: wiring_switch(True),
    "lamproom_lamp_beam.png": lamp_beam,
}


def write_switches_art(folder):
    for name, draw in SWITCHES_PICTURES.items():
        draw().save(os.path.join(folder, name), optimize=True)
