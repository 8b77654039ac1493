"""The courtyard's pond and the little chapel beyond it: the pond in the yard's corner with its frogs and toads
on the stepping stones, the stones' close-up seen from above, the chapel's three saints in their niches, their
three heads (the monk's one the keeper's doorstop in the cottage), the bell rope and the iron ring by the
boathouse steps that the rope is tied to. Called by make-demo-art.py by one line."""

import math
import os

from PIL import Image, ImageDraw

from demo_art_common import gradient
from demo_art_courtyard import font, rgba, scaled, shaded_ball, shaded_box, title

OUTLINE = (36, 32, 28)
WATER = (58, 96, 120)
STONE = (150, 146, 136)
FROG = (96, 170, 70)
TOAD = (150, 104, 60)
STATUE = (176, 170, 158)


def pond_water(draw, box):
    """An oval of water, darker at its rim, with a few ripples and lily pads."""
    left, top, right, bottom = box
    draw.ellipse(box, fill=scaled(WATER, 0.7), outline=OUTLINE, width=3)
    draw.ellipse((left + 8, top + 6, right - 8, bottom - 6), fill=WATER)
    draw.ellipse((left + 30, top + 12, right - 60, top + 30), fill=scaled(WATER, 1.3))
    for x, y in ((left + 40, bottom - 24), (right - 70, top + 18)):
        draw.pieslice((x, y, x + 26, y + 14), 30, 330, fill=(70, 130, 60), outline=(30, 60, 26))


def frog(size, colour, spots):
    """A frog or toad seen from above, squatting on its stone: a round body, two eyes, folded legs."""
    image, draw = rgba(size, size)
    s = size / 72.0
    shaded_ball(draw, (6 * s, 30 * s, 66 * s, 66 * s), STONE, OUTLINE)
    for side in (-1, 1):
        cx = 36 * s + side * 20 * s
        draw.ellipse((cx - 9 * s, 40 * s, cx + 9 * s, 60 * s), fill=scaled(colour, 0.75), outline=OUTLINE, width=2)
    shaded_ball(draw, (16 * s, 14 * s, 56 * s, 56 * s), colour, OUTLINE)
    for side in (-1, 1):
        ex = 36 * s + side * 11 * s
        draw.ellipse((ex - 7 * s, 10 * s, ex + 7 * s, 24 * s), fill=scaled(colour, 1.1), outline=OUTLINE, width=2)
        draw.ellipse((ex - 3 * s, 13 * s, ex + 3 * s, 20 * s), fill=(20, 20, 20))
    if spots:
        for x, y in ((28, 34), (42, 30), (36, 44), (46, 42)):
            draw.ellipse(((x - 3) * s, (y - 3) * s, (x + 3) * s, (y + 3) * s), fill=scaled(colour, 0.6))
    return image


def pond(crossed):
    """The pond in the yard's front right corner: five stones across it, the frogs on the left two and the
    toads on the right two, or, crossed, the other way round, and the far bank's path to the chapel."""
    image, draw = rgba(240, 110)
    draw.polygon([(150, 0), (186, 0), (240, 30), (240, 50), (200, 40)], fill=(120, 104, 80))
    pond_water(draw, (4, 20, 236, 108))
    for k in range(5):
        x = 22 + k * 42
        shaded_ball(draw, (x, 52, x + 30, 72), STONE, OUTLINE)
    sides = ((FROG, False), (FROG, False), None, (TOAD, True), (TOAD, True))
    if crossed:
        sides = tuple(reversed(sides))
    for k, side in enumerate(sides):
        if side:
            image.alpha_composite(frog(34, side[0], side[1]), (20 + k * 42, 34))
    return image


def stones_board():
    """The pond close up from above: the courtyard's bank on the left, the chapel's on the right, five
    stepping stones across the water between them."""
    image, draw = rgba(480, 240)
    shaded_box(draw, (0, 0, 479, 239), (110, 96, 76), OUTLINE, radius=14, bevel=5)
    draw.rounded_rectangle((14, 14, 465, 225), radius=10, fill=WATER)
    for y in range(30, 220, 22):
        draw.arc((40 + (y % 3) * 30, y, 200 + (y % 3) * 30, y + 16), 200, 340, fill=scaled(WATER, 1.3), width=2)
        draw.arc((260 - (y % 2) * 40, y + 8, 420 - (y % 2) * 40, y + 24), 200, 340, fill=scaled(WATER, 1.25),
                 width=2)
    # The banks: cobbles on the courtyard's side, grass and the chapel's path on the far side.
    draw.rounded_rectangle((14, 14, 40, 225), radius=8, fill=(128, 118, 104))
    draw.rounded_rectangle((440, 14, 465, 225), radius=8, fill=(90, 130, 60))
    for x, y in ((60, 40), (380, 190), (90, 196)):
        draw.pieslice((x, y, x + 40, y + 22), 30, 330, fill=(70, 130, 60), outline=(30, 60, 26))
    for k in range(5):
        x = 36 + k * 84
        shaded_ball(draw, (x - 2, 82, x + 74, 158), STONE, OUTLINE)
    return image


def background():
    """The little chapel inside: whitewashed walls, a round window, three niches with their saints from the
    shoulders down, each with his sign on the plinth (a crown, a book, a scallop shell), and the bell rope's
    hatch in the ceiling."""
    image = Image.new("RGB", (1024, 768))
    draw = ImageDraw.Draw(image)
    gradient(draw, (0, 0, 1024, 768), (206, 198, 180), (150, 140, 124))
    draw.polygon([(0, 0), (1024, 0), (1024, 90), (512, 40), (0, 90)], fill=(96, 70, 46), outline=OUTLINE)
    for x in range(40, 1024, 120):
        draw.line([(x, 0), (x, 90 - abs(512 - x) * 50 / 512)], fill=(70, 50, 32), width=6)
    # The hatch of the bell loft over the middle niche.
    shaded_box(draw, (530, 52, 590, 84), (70, 50, 32), OUTLINE, bevel=3)
    draw.rectangle((538, 60, 582, 78), fill=(24, 20, 18))
    draw.rectangle((0, 600, 1023, 767), fill=(120, 104, 86))
    for y in range(600, 768, 40):
        for x in range(-(y // 40 % 2) * 60, 1024, 120):
            draw.rectangle((x, y, x + 118, y + 38), outline=(90, 76, 62), width=2)
    for cx, robe, sign in ((300, (150, 50, 50), "crown"), (512, (110, 80, 50), "book"), (724, (60, 80, 150), "shell")):
        draw.rounded_rectangle((cx - 90, 150, cx + 90, 560), radius=80, fill=(120, 110, 98), outline=OUTLINE, width=3)
        draw.rounded_rectangle((cx - 78, 162, cx + 78, 556), radius=72, fill=(92, 84, 76))
        # The saint from the shoulders down, in a painted robe.
        draw.polygon([(cx - 40, 300), (cx + 40, 300), (cx + 56, 500), (cx - 56, 500)], fill=robe, outline=OUTLINE)
        draw.polygon([(cx - 40, 300), (cx - 20, 300), (cx - 30, 500), (cx - 56, 500)], fill=scaled(robe, 1.25))
        draw.rectangle((cx - 12, 284, cx + 12, 302), fill=STATUE, outline=OUTLINE, width=2)
        shaded_box(draw, (cx - 70, 500, cx + 70, 556), STATUE, OUTLINE, bevel=4)
        if sign == "crown":
            draw.polygon([(cx - 20, 542), (cx - 20, 516), (cx - 10, 528), (cx, 512), (cx + 10, 528), (cx + 20, 516),
                          (cx + 20, 542)], fill=(220, 180, 60), outline=(90, 70, 20))
        elif sign == "book":
            draw.rectangle((cx - 22, 514, cx + 22, 544), fill=(120, 40, 30), outline=OUTLINE, width=2)
            draw.line([(cx, 514), (cx, 544)], fill=(230, 220, 190), width=3)
        else:
            draw.pieslice((cx - 22, 506, cx + 22, 550), 180, 360, fill=(236, 206, 170), outline=(110, 80, 50))
            for a in range(200, 360, 30):
                r = math.radians(a)
                draw.line([(cx, 528), (cx + 20 * math.cos(r), 528 + 20 * math.sin(r))], fill=(110, 80, 50), width=2)
    # A round window between the niches, the dusk beyond.
    for cx in (406, 618):
        draw.ellipse((cx - 26, 200, cx + 26, 252), fill=(60, 70, 120), outline=OUTLINE, width=3)
        draw.line([(cx, 200), (cx, 252)], fill=OUTLINE, width=2)
        draw.line([(cx - 26, 226), (cx + 26, 226)], fill=OUTLINE, width=2)
    title(draw, "The Chapel")
    return image


class ScaledDraw:
    """Draws on `draw` with every coordinate and line width multiplied by `factor`: one drawing at two sizes."""

    def __init__(self, draw, factor):
        self.draw, self.factor = draw, factor

    def _scale(self, value):
        if isinstance(value, (list, tuple)):
            return type(value)(self._scale(v) for v in value)
        return value * self.factor

    def __getattr__(self, name):
        method = getattr(self.draw, name)

        def call(xy, *arguments, **options):
            if "width" in options:
                options["width"] = max(1, int(round(options["width"] * self.factor)))
            return method(self._scale(xy), *arguments, **options)
        return call


def head(kind, factor=1):
    """A saint's painted stone head: the crowned king, the tonsured monk with his hood, the pilgrim in his
    broad hat with a scallop shell; drawn at `factor` times its 64 pixels."""
    image, plain = rgba(64 * factor, 64 * factor)
    draw = ScaledDraw(plain, factor)
    if kind == "monk":
        draw.pieslice((4, 10, 60, 70), 180, 360, fill=(110, 80, 50), outline=OUTLINE, width=2)
    shaded_ball(draw, (14, 14, 50, 56), STATUE, OUTLINE)
    draw.line((22, 32, 28, 32), fill=OUTLINE, width=2)
    draw.line((36, 32, 42, 32), fill=OUTLINE, width=2)
    draw.arc((24, 38, 40, 48), 20, 160, fill=OUTLINE, width=2)
    if kind == "king":
        draw.polygon([(16, 20), (16, 4), (24, 12), (32, 0), (40, 12), (48, 4), (48, 20)], fill=(220, 180, 60),
                     outline=(90, 70, 20))
        draw.polygon([(18, 44), (46, 44), (32, 62)], fill=scaled(STATUE, 0.85), outline=OUTLINE)
    elif kind == "monk":
        draw.ellipse((24, 12, 40, 20), fill=scaled(STATUE, 1.2), outline=OUTLINE)
    else:
        draw.ellipse((0, 8, 63, 24), fill=(60, 80, 150), outline=OUTLINE, width=2)
        draw.ellipse((16, 0, 48, 18), fill=(60, 80, 150), outline=OUTLINE, width=2)
        draw.pieslice((26, 4, 38, 18), 180, 360, fill=(236, 206, 170), outline=(110, 80, 50))
    return image


def presented(picture):
    """The picture the HUD's panel presents an item by: 96 x 88, the item drawn large in its middle."""
    image, _ = rgba(96, 88)
    picture = picture.resize((88, 88), Image.LANCZOS)
    image.alpha_composite(picture, (4, 0))
    return image


def bell_rope(length):
    """The bell's rope: a twisted hemp rope with its woollen grip, hanging."""
    image, draw = rgba(24, length)
    for y in range(0, length - 30, 8):
        draw.line([(8, y), (16, y + 8)], fill=(180, 150, 100), width=5)
        draw.line([(8, y + 8), (16, y)], fill=(130, 100, 60), width=2)
    draw.rounded_rectangle((2, length - 40, 22, length - 4), radius=8, fill=(170, 40, 40), outline=OUTLINE, width=2)
    for y in range(length - 36, length - 6, 6):
        draw.line([(4, y), (20, y)], fill=(120, 24, 24), width=2)
    return image


def rope_icon(factor=1):
    """The bell rope coiled up, its red woollen grip on top; drawn at `factor` times its 48 pixels."""
    image, plain = rgba(48 * factor, 48 * factor)
    draw = ScaledDraw(plain, factor)
    for r in (18, 13, 8):
        draw.ellipse((24 - r, 24 - r, 24 + r, 24 + r), outline=(150, 120, 76), width=5)
    draw.rounded_rectangle((30, 30, 44, 46), radius=5 * factor, fill=(170, 40, 40), outline=OUTLINE, width=2)
    return image


def rope_ring(tied):
    """An iron ring in the arch's pillar by the steps, and, tied, the bell rope knotted to it hanging down
    past the broken steps."""
    image, draw = rgba(40, 200)
    draw.rectangle((14, 4, 26, 14), fill=(60, 60, 66), outline=OUTLINE)
    draw.ellipse((6, 10, 34, 38), outline=(80, 80, 88), width=6)
    draw.arc((6, 10, 34, 38), 200, 280, fill=(160, 160, 170), width=2)
    if tied:
        draw.ellipse((12, 30, 28, 44), fill=(170, 140, 90), outline=OUTLINE)
        image.alpha_composite(bell_rope(156), (8, 42))
    return image


CHAPEL_PICTURES = {
    "courtyard_pond.png": lambda: pond(False),
    "courtyard_pond_crossed.png": lambda: pond(True),
    "courtyard_pond_board.png": stones_board,
    "courtyard_pond_frog.png": lambda: frog(72, FROG, False),
    "courtyard_pond_toad.png": lambda: frog(72, TOAD, True),
    "courtyard_rope_ring.png": lambda: rope_ring(False),
    "courtyard_rope_ring_tied.png": lambda: rope_ring(True),
    "chapel_background.png": background,
    "chapel_head_king.png": lambda: head("king"),
    "chapel_head_monk.png": lambda: head("monk"),
    "chapel_head_pilgrim.png": lambda: head("pilgrim"),
    "chapel_bell_rope.png": lambda: bell_rope(170),
    "chapel_bell_rope_icon.png": rope_icon,
    "chapel_head_monk_large.png": lambda: presented(head("monk", 2)),
    "chapel_head_monk_icon.png": lambda: head("monk", 2).resize((48, 48), Image.LANCZOS),
    "chapel_bell_rope_large.png": lambda: presented(rope_icon(2)),
}


def write_art(folder):
    for name, draw in CHAPEL_PICTURES.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)


if __name__ == "__main__":
    import sys
    write_art(sys.argv[1] if len(sys.argv) > 1 else
              os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "demo", "Game"))
