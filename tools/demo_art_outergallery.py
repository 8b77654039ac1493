"""The pictures of the lighthouse's outer gallery (make-demo-art.py calls `write_outergallery_art(folder)`): the
lamp room's glazed iron door out to it, shut and open; the gallery itself, an iron walkway round the lantern
high over the bay at night, its railing, and the tower's wall with grandfather's porthole; the porthole's two
brass rings, each with its mark, and the porthole opened on the moonlit bay.

Drawn with Pillow: every object is filled, shaded from the top left and outlined.
"""
import math
import os

from demo_art_clockroom import (BRASS, BRASS_DARK, IRON, IRON_DARK, OUTLINE, canvas, darker, font, gradient,
                                lighter, shaded_box, shaded_disc, stone_wall, title)
from demo_art_observatory import night_sky

DOOR_SIZE = (120, 240)
# The porthole's middle on the gallery (outergallery.xml's "Porthole" at 512, 330) and its rings' sizes.
PORTHOLE_CENTRE = (512, 330)
OUTER_RING = 240
INNER_RING = 150


def gallery_door(opened):
    """The lamp room's door to the gallery (120 x 240): an iron frame glazed in four panes, a brass handle.
    Open, the frame swung out and the night beyond it."""
    picture, draw = canvas(*DOOR_SIZE)
    width, height = DOOR_SIZE
    shaded_box(draw, (0, 0, width, height), IRON_DARK, bevel=3)
    if opened:
        night_sky(draw, (8, 8, width - 8, height - 60), seed=29)
        gradient(draw, (8, height - 60, width - 8, height - 8), (30, 40, 70), (16, 22, 40))
        draw.line([(8, height - 40), (width - 8, height - 40)], fill=IRON, width=4)
        for x in range(16, width - 8, 20):
            draw.line([(x, height - 40), (x, height - 8)], fill=IRON, width=2)
        # The door itself swung back against the jamb, seen edge on.
        shaded_box(draw, (width - 22, 4, width - 4, height - 4), IRON, bevel=2)
        return picture
    shaded_box(draw, (8, 8, width - 8, height - 8), IRON, bevel=3)
    for box in ((16, 16, 56, 110), (64, 16, 104, 110), (16, 118, 56, 212), (64, 118, 104, 212)):
        gradient(draw, box, (50, 70, 110), (20, 30, 60))
        draw.rectangle(box, outline=OUTLINE, width=2)
        draw.line([(box[0] + 4, box[1] + 8), (box[0] + 14, box[1] + 4)], fill=(200, 210, 230), width=2)
    shaded_disc(draw, (96, 128), 8, BRASS)
    return picture


def outergallery_background():
    """The gallery: the night sky and the bay far below with the harbour's lights, the iron walkway with its
    railing in front, and on the left and right the tower's whitewashed wall curving away; in the middle of the
    wall the porthole's deep iron frame, shut by its rings."""
    picture, draw = canvas(1024, 768, (0, 0, 0, 255))
    night_sky(draw, (0, 0, 1024, 360), seed=41)
    draw.ellipse((820, 70, 880, 130), fill=(250, 246, 214), outline=(200, 190, 150), width=2)
    gradient(draw, (0, 360, 1024, 560), (26, 44, 84), (8, 16, 36))
    for y in range(380, 560, 18):
        for x in range((y * 37) % 90, 1024, 140):
            draw.line([(x, y), (x + 40, y)], fill=(60, 90, 140), width=1)
    draw.line([(850, 380), (850, 540)], fill=(200, 196, 150), width=1)
    for x in (120, 160, 210):
        draw.ellipse((x - 3, 420 - 3, x + 3, 420 + 3), fill=(255, 200, 90))
    # The tower's wall behind the walkway: a wide band of whitewashed courses.
    stone_wall(draw, (300, 120, 724, 560), base=(200, 194, 180), seed=17)
    draw.rectangle((300, 120, 724, 560), outline=OUTLINE, width=3)
    # The porthole's frame in the wall.
    cx, cy = PORTHOLE_CENTRE
    shaded_disc(draw, (cx, cy), 140, IRON)
    draw.ellipse((cx - 124, cy - 124, cx + 124, cy + 124), fill=(24, 22, 20), outline=OUTLINE, width=3)
    for k in range(8):
        a = k * math.pi / 4
        shaded_disc(draw, (cx + 132 * math.cos(a), cy + 132 * math.sin(a)), 5, BRASS)
    # The mark on the frame the rings' marks are turned to, at the top.
    draw.polygon([(cx - 10, cy - 148), (cx + 10, cy - 148), (cx, cy - 128)], fill=(220, 40, 30), outline=OUTLINE)
    # The walkway: planks of iron grating, and the railing in front.
    gradient(draw, (0, 560, 1024, 768), (70, 70, 78), (36, 36, 42))
    for y in range(570, 768, 22):
        draw.line([(0, y), (1024, y)], fill=IRON_DARK, width=2)
    for x in range(0, 1024, 48):
        draw.line([(x, 560), (x - (x - 512) // 5, 768)], fill=IRON_DARK, width=1)
    for y in (470, 520):
        shaded_box(draw, (0, y, 1024, y + 10), IRON, bevel=2)
    for x in range(20, 1024, 90):
        shaded_box(draw, (x, 470, x + 10, 600), IRON, bevel=2)
    title(draw, "The Outer Gallery")
    return picture


def porthole_ring(size, inner, mark_colour):
    """A brass ring of the porthole (its middle the picture's), engraved with ticks, and its mark (a triangle
    at the top when the ring stands right)."""
    picture, draw = canvas(size, size)
    c = size // 2
    shaded_disc(draw, (c, c), c - 2, BRASS)
    draw.ellipse((c - inner, c - inner, c + inner, c + inner), fill=(0, 0, 0, 0), outline=OUTLINE, width=3)
    # The ring's hole (transparent) shows what lies under it: the inner ring, or the porthole's glass.
    hole = canvas(size, size)[0]
    from PIL import ImageDraw
    ImageDraw.Draw(hole).ellipse((c - inner, c - inner, c + inner, c + inner), fill=(255, 255, 255, 255))
    alpha = picture.getchannel("A")
    from PIL import ImageChops
    alpha = ImageChops.subtract(alpha, hole.getchannel("A"))
    picture.putalpha(alpha)
    draw = ImageDraw.Draw(picture)
    draw.ellipse((c - inner, c - inner, c + inner, c + inner), outline=OUTLINE, width=3)
    middle = (c - 2 + inner) / 2
    for k in range(24):
        a = k * math.pi / 12
        r0, r1 = middle - 6, middle + 6
        draw.line([(c + r0 * math.cos(a), c + r0 * math.sin(a)), (c + r1 * math.cos(a), c + r1 * math.sin(a))],
                  fill=BRASS_DARK, width=2)
    top = c - (c - 2)
    draw.polygon([(c - 11, top + 4), (c + 11, top + 4), (c, top + 4 + (c - 2 - inner) - 6)], fill=mark_colour,
                 outline=OUTLINE)
    return picture


def porthole_glass():
    """The porthole's shut glass under the rings: thick green glass, nothing to see through it."""
    picture, draw = canvas(INNER_RING, INNER_RING)
    draw.ellipse((2, 2, INNER_RING - 2, INNER_RING - 2), fill=(40, 70, 60), outline=OUTLINE, width=2)
    draw.arc((20, 20, INNER_RING - 20, INNER_RING - 20), 200, 260, fill=(140, 180, 160), width=4)
    return picture


def porthole_open():
    """The porthole opened (260 x 260): its rings swung aside, the bay below in the moonlight, the harbour's
    lights along its far shore and the ferry's lamp out at sea."""
    from PIL import Image, ImageDraw
    picture = canvas(260, 260)[0]
    view, vdraw = canvas(260, 260, (0, 0, 0, 255))
    night_sky(vdraw, (0, 0, 260, 110), seed=7)
    gradient(vdraw, (0, 110, 260, 260), (30, 56, 100), (10, 22, 48))
    for y in range(124, 260, 14):
        for x in range((y * 29) % 60, 260, 70):
            vdraw.line([(x, y), (x + 26, y)], fill=(90, 130, 190), width=1)
    vdraw.line([(130, 116), (130, 250)], fill=(230, 226, 170), width=2)
    for x in (30, 52, 76, 98):
        vdraw.ellipse((x - 3, 104, x + 3, 110), fill=(255, 200, 90))
    shaded_box(vdraw, (170, 140, 214, 152), (60, 50, 40), bevel=2)
    vdraw.ellipse((188, 130, 196, 138), fill=(255, 230, 120))
    mask = Image.new("L", (260, 260), 0)
    ImageDraw.Draw(mask).ellipse((6, 6, 254, 254), fill=255)
    picture.paste(view, (0, 0), mask)
    draw = ImageDraw.Draw(picture)
    draw.ellipse((4, 4, 256, 256), outline=BRASS, width=6)
    draw.ellipse((2, 2, 258, 258), outline=OUTLINE, width=2)
    return picture


def ring_hitmap(size, inner):
    """Where a ring takes the press (a one-bit picture, set over the brass band): the square's corners and the
    ring's hole leave the press to what lies there, the frame or the other ring."""
    from PIL import Image, ImageDraw
    mask = Image.new("1", (size, size), 0)
    c = size // 2
    ImageDraw.Draw(mask).ellipse((2, 2, size - 2, size - 2), fill=1)
    ImageDraw.Draw(mask).ellipse((c - inner, c - inner, c + inner, c + inner), fill=0)
    return mask


OUTERGALLERY_PICTURES = {
    "lamproom_gallery_door_shut.png": lambda: gallery_door(False),
    "lamproom_gallery_door_open.png": lambda: gallery_door(True),
    "outergallery_background.png": outergallery_background,
    "porthole_ring_outer.png": lambda: porthole_ring(OUTER_RING, INNER_RING // 2, (220, 40, 30)),
    "porthole_ring_inner.png": lambda: porthole_ring(INNER_RING, 34, (40, 90, 200)),
    "porthole_glass.png": porthole_glass,
    "porthole_open.png": porthole_open,
}


OUTERGALLERY_HITMAPS = {
    "porthole_ring_outer_hit.bmp": lambda: ring_hitmap(OUTER_RING, INNER_RING // 2),
    "porthole_ring_inner_hit.bmp": lambda: ring_hitmap(INNER_RING, 34),
}


def write_outergallery_art(folder):
    for name, draw in OUTERGALLERY_PICTURES.items():
        draw().save(os.path.join(folder, name), optimize=True)
    for name, draw in OUTERGALLERY_HITMAPS.items():
        draw().save(os.path.join(folder, name), format="BMP")
