"""The lighthouse cellar's pipe tank (make-demo-art.py calls `write_art(folder)`): the oil tank's valve box on
the tank by the right wall, its close-up of 3 x 3 pipe pieces in an iron frame (the tank's outlet at the lower
left, the riser to the lamp room at the upper right), each piece drawn in its solved turn, and the riser
running up the wall full of oil once the pieces are joined.

Drawn with Pillow: every object is filled, shaded from the top left and outlined.
"""
import os

from PIL import Image, ImageDraw, ImageFilter

from demo_art_clockroom import BRASS, IRON, IRON_DARK, OUTLINE, canvas, darker, font, lighter, shaded_box, shaded_disc

CELL = 100
COPPER = (184, 108, 62)
# The pieces' open sides in their solved turn (lighthousecellar.xml gives each piece the same sides).
PIECES = {
    "cellar_pipe_elbow_down_right.png": ("down", "right"),
    "cellar_pipe_elbow_left_up.png": ("left", "up"),
    "cellar_pipe_straight.png": ("up", "down"),
    "cellar_pipe_tee.png": ("left", "up", "down"),
    "cellar_pipe_inlet.png": ("right",),
    "cellar_pipe_outlet.png": ("left",),
}
ENDS = {"up": (50, 0), "down": (50, 100), "left": (0, 50), "right": (100, 50)}


def pipe(sides, cap=False):
    """A piece (100 x 100, its middle the picture's): a dark cast-iron tile, copper pipe from the middle to each
    open side with a flange where it meets the next piece; an end piece has a brass valve wheel in its middle."""
    picture, draw = canvas(CELL, CELL)
    shaded_box(draw, (2, 2, CELL - 2, CELL - 2), darker(IRON, 0.8), radius=6, bevel=3)
    for side in sides:
        x, y = ENDS[side]
        box = (min(x, 50) - 13, min(y, 50) - 13, max(x, 50) + 13, max(y, 50) + 13)
        draw.rectangle(box, fill=darker(COPPER, 0.6), outline=OUTLINE, width=2)
        inner = (box[0] + 4, box[1] + 4, box[2] - 4, box[3] - 4)
        draw.rectangle(inner, fill=COPPER)
        # The lit upper or left edge of the pipe.
        if side in ("left", "right"):
            draw.line([(inner[0], inner[1] + 2), (inner[2], inner[1] + 2)], fill=lighter(COPPER), width=3)
        else:
            draw.line([(inner[0] + 2, inner[1]), (inner[0] + 2, inner[3])], fill=lighter(COPPER), width=3)
        flange = (x - 17, y - 6, x + 17, y + 6) if side in ("up", "down") else (x - 6, y - 17, x + 6, y + 17)
        draw.rectangle(flange, fill=darker(BRASS, 0.8), outline=OUTLINE)
    shaded_disc(draw, (50, 50), 15, COPPER)
    if cap:
        draw.ellipse((30, 30, 70, 70), outline=BRASS, width=5)
        draw.line([(50, 30), (50, 70)], fill=BRASS, width=4)
        draw.line([(30, 50), (70, 50)], fill=BRASS, width=4)
        shaded_disc(draw, (50, 50), 6, BRASS, width=1)
    return picture


def tank_frame():
    """The close-up's iron frame (380 x 420): riveted plates round the 3 x 3 seats, the tank's stencilled name,
    the inlet's arrow at the lower left and the riser's 'To the lamp' at the upper right."""
    picture, draw = canvas(380, 420)
    shaded_box(draw, (0, 0, 380, 420), IRON, radius=14, bevel=5)
    draw.rectangle((36, 66, 344, 374), fill=IRON_DARK, outline=OUTLINE, width=3)
    for x, y in ((18, 18), (362, 18), (18, 402), (362, 402)):
        shaded_disc(draw, (x, y), 8, darker(IRON, 1.3), width=1)
    draw.text((190, 34), "LAMP OIL", font=font(24, bold=True), fill=(220, 200, 150), anchor="mm")
    draw.text((190, 398), "Join the outlet to the riser", font=font(15), fill=(200, 186, 150), anchor="mm")
    draw.polygon([(6, 304), (30, 304), (30, 294), (36, 318), (30, 342), (30, 332), (6, 332)], fill=(200, 160, 60),
                 outline=OUTLINE)
    draw.rectangle((344, 104, 380, 132), fill=COPPER, outline=OUTLINE, width=2)
    return picture


def valve_box(lit):
    """The valve box on the tank (100 x 90): an iron case with a gauge glass, dark until the oil has risen."""
    picture, draw = canvas(100, 90)
    shaded_box(draw, (4, 4, 96, 86), IRON, radius=8)
    draw.ellipse((26, 14, 74, 62), fill=(255, 200, 90) if lit else (40, 36, 30), outline=OUTLINE, width=3)
    draw.line([(50, 38), (66, 24) if lit else (36, 26)], fill=OUTLINE, width=3)
    shaded_disc(draw, (50, 38), 4, BRASS, width=1)
    for x in (24, 76):
        shaded_disc(draw, (x, 74), 5, darker(IRON, 1.3), width=1)
    return picture


def oil_riser():
    """The riser (40 x 300) from the tank's top up into the vault, glowing with the oil in it."""
    picture = Image.new("RGBA", (40, 300), (0, 0, 0, 0))
    glow = Image.new("RGBA", (40, 300), (0, 0, 0, 0))
    ImageDraw.Draw(glow).rectangle((6, 0, 34, 300), fill=(255, 180, 60, 120))
    picture = Image.alpha_composite(picture, glow.filter(ImageFilter.GaussianBlur(6)))
    draw = ImageDraw.Draw(picture)
    draw.rectangle((12, 0, 28, 300), fill=darker(COPPER, 0.7), outline=OUTLINE, width=2)
    draw.rectangle((16, 0, 24, 300), fill=(240, 170, 60))
    for y in range(20, 300, 70):
        draw.rectangle((8, y, 32, y + 10), fill=darker(BRASS, 0.8), outline=OUTLINE)
    return picture


PICTURES = {
    "cellar_pipes_frame.png": tank_frame,
    "cellar_pipes_valvebox.png": lambda: valve_box(False),
    "cellar_pipes_valvebox_lit.png": lambda: valve_box(True),
    "cellar_pipes_riser.png": oil_riser,
}
for _name, _sides in PIECES.items():
    PICTURES[_name] = (lambda s=_sides: pipe(s, cap=len(s) == 1))


def write_art(folder):
    for name, draw in PICTURES.items():
        draw().save(os.path.join(folder, name), optimize=True)
