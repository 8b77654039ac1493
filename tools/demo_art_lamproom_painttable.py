"""The lamp room's paint table: grandfather's little table of glass paints beside the burner's housing, two
clay pots of red and of blue, a white mixing bowl, a measuring jug of three marks and the jar that fills the
lamp's coloured glass; the paint a vessel shows (drawn white, tinted by the game to the paint's colour), the
stream a vessel pours, and the purple sector of glass the full jar sets before the lamp's lens.
"""
import os

from demo_art_clockroom import OUTLINE, canvas, darker, lighter, planks, shaded_box, shaded_disc

WOOD = (120, 80, 50)
CLAY = (170, 100, 60)
GLASS = (200, 225, 235)


def paint_table():
    """The table top (230 x 190) seen from above, a rim of darker wood and two drips of old paint."""
    picture, draw = canvas(230, 190)
    shaded_box(draw, (0, 0, 229, 189), darker(WOOD, 0.75), radius=10, bevel=4)
    planks(draw, (10, 10, 220, 180), WOOD)
    draw.rounded_rectangle((10, 10, 220, 180), radius=6, outline=OUTLINE, width=2)
    draw.ellipse((180, 150, 200, 162), fill=(150, 40, 40, 200))
    draw.ellipse((170, 110, 184, 119), fill=(40, 60, 150, 200))
    return picture


def paint_pot(paint):
    """A clay pot (60 x 64) seen from the front and a little above, its paint showing at the mouth."""
    def draw_pot():
        picture, draw = canvas(60, 64)
        draw.polygon([(8, 16), (52, 16), (46, 60), (14, 60)], fill=CLAY, outline=OUTLINE)
        draw.polygon([(12, 18), (22, 18), (20, 58), (16, 58)], fill=lighter(CLAY))
        draw.polygon([(40, 18), (50, 18), (45, 58), (42, 58)], fill=darker(CLAY, 0.8))
        draw.ellipse((4, 6, 56, 24), fill=darker(CLAY, 0.7), outline=OUTLINE, width=2)
        draw.ellipse((9, 9, 51, 21), fill=paint, outline=darker(paint), width=1)
        draw.ellipse((16, 11, 28, 15), fill=lighter(paint, 1.6))
        return picture
    return draw_pot


def bowl():
    """The white mixing bowl (72 x 48), its inside empty; the paint in it is a picture of its own."""
    picture, draw = canvas(72, 48)
    draw.chord((2, -6, 70, 46), 0, 180, fill=(235, 235, 230), outline=OUTLINE, width=2)
    draw.chord((10, 30, 62, 46), 0, 180, fill=(200, 200, 195))
    draw.ellipse((2, 4, 70, 24), fill=(215, 215, 210), outline=OUTLINE, width=2)
    draw.ellipse((8, 8, 64, 20), fill=(180, 180, 175))
    return picture


def bowl_paint():
    """The paint in the bowl (56 x 12), white: the game tints it."""
    picture, draw = canvas(56, 12)
    draw.ellipse((0, 0, 55, 11), fill=(255, 255, 255, 255))
    draw.ellipse((8, 2, 24, 5), fill=(255, 255, 255, 255), outline=(230, 230, 230, 255))
    return picture


def jug():
    """The measuring jug (56 x 80) of clear glass, three marks up its side and a spout at the top left."""
    picture, draw = canvas(56, 80)
    draw.polygon([(8, 8), (48, 8), (46, 76), (10, 76)], fill=GLASS + (90,), outline=OUTLINE)
    draw.polygon([(2, 4), (14, 8), (8, 12)], fill=GLASS + (160,), outline=OUTLINE)
    draw.arc((40, 20, 56, 50), 270, 90, fill=OUTLINE, width=3)
    for k in range(1, 4):
        y = 76 - k * 20
        draw.line([(12, y), (22, y)], fill=(40, 40, 50), width=2)
    draw.line([(14, 12), (14, 70)], fill=(255, 255, 255, 160), width=2)
    return picture


def jug_level(level):
    """The paint in the jug up to the mark (56 x 80), white: the game tints it."""
    def draw_level():
        picture, draw = canvas(56, 80)
        top = 76 - level * 20
        draw.polygon([(10 + (76 - top) * 0.03, top), (46 - (76 - top) * 0.03, top), (45, 74), (11, 74)],
                     fill=(255, 255, 255, 220))
        draw.line([(12, top + 1), (44, top + 1)], fill=(255, 255, 255, 255), width=2)
        return picture
    return draw_level


def jar():
    """The jar of glass paint (60 x 72): clear glass with a cork and a label painted with the lamp's sun."""
    picture, draw = canvas(60, 72)
    shaded_box(draw, (18, 0, 42, 12), (170, 130, 90), radius=3, bevel=2)
    draw.rounded_rectangle((6, 10, 54, 70), radius=10, fill=GLASS + (110,), outline=OUTLINE, width=2)
    draw.rectangle((12, 34, 48, 54), fill=(235, 225, 200), outline=OUTLINE)
    shaded_disc(draw, (30, 44), 6, (230, 190, 60))
    draw.line([(12, 16), (12, 64)], fill=(255, 255, 255, 170), width=2)
    return picture


def jar_paint():
    """The paint filling the jar (48 x 56), white: the game tints it purple once the jar is full."""
    picture, draw = canvas(48, 56)
    draw.rounded_rectangle((0, 0, 47, 55), radius=9, fill=(255, 255, 255, 210))
    return picture


def paint_stream():
    """The stream of paint a vessel pours (10 x 44), white: the game tints it to the paint poured."""
    picture, draw = canvas(10, 44)
    draw.polygon([(2, 0), (8, 0), (7, 38), (3, 38)], fill=(255, 255, 255, 235))
    draw.ellipse((0, 36, 9, 43), fill=(255, 255, 255, 235))
    return picture


def purple_sector():
    """The purple sector of glass (260 x 300) the full jar sets before the lamp's lens, beside the red one."""
    picture, draw = canvas(260, 300)
    draw.pieslice((30, 30, 230, 270), 20, 160, fill=(130, 40, 170, 150), outline=(60, 10, 90, 255), width=3)
    return picture


PAINT_TABLE_PICTURES = {
    "lamproom_paint_table.png": paint_table,
    "lamproom_paint_pot_red.png": paint_pot((200, 30, 30)),
    "lamproom_paint_pot_blue.png": paint_pot((40, 70, 200)),
    "lamproom_paint_bowl.png": bowl,
    "lamproom_paint_bowl_paint.png": bowl_paint,
    "lamproom_paint_jug.png": jug,
    "lamproom_paint_jug_level1.png": jug_level(1),
    "lamproom_paint_jug_level2.png": jug_level(2),
    "lamproom_paint_jug_level3.png": jug_level(3),
    "lamproom_paint_jar.png": jar,
    "lamproom_paint_jar_paint.png": jar_paint,
    "lamproom_paint_stream.png": paint_stream,
    "great_lamp_purple.png": purple_sector,
}


def write_art(folder):
    for name, draw in PAINT_TABLE_PICTURES.items():
        draw().save(os.path.join(folder, name), optimize=True)
