"""The courtyard gate's gem lock, seen close: the oak of the gate's inner face, an iron lock plate with four
gem sockets set as a diamond, a stone trough below it that the gems drop into, and the iron handle at its
right, up and turned down; the four gems, each cut with facets. Called by make-demo-art.py by one line."""

import math
import os

from demo_art_courtyard import rgba, scaled, shaded_ball, shaded_box

OUTLINE = (30, 26, 22)
IRON = (78, 80, 88)
# The board's sockets (courtyard.xml, the centres of the four sockets on the plate) and the trough's floor.
SOCKETS = [(225, 100), (145, 180), (305, 180), (225, 260)]
TROUGH = (36, 338, 414, 410)
GEMS = {"ruby": (200, 36, 52), "emerald": (34, 160, 84), "sapphire": (40, 84, 196), "amber": (222, 150, 32)}


def plate():
    """480 x 420: oak planks with their grain and nails, the riveted iron plate with its four sockets' rims
    and a keyhole in the middle, the stone trough along the bottom and the handle's slotted iron boss."""
    image, draw = rgba(480, 420)
    shaded_box(draw, (0, 0, 479, 419), (112, 78, 46), OUTLINE, radius=8, bevel=5)
    for k in range(6):
        left = 8 + k * 78
        shaded_box(draw, (left, 8, left + 76, 411), scaled((124, 86, 50), 0.92 + 0.04 * (k % 3)), (70, 48, 28),
                   bevel=2)
        for y in range(30, 400, 37):
            draw.arc((left + 10 + (y * 7) % 40, y, left + 34 + (y * 7) % 40, y + 12), 180, 360,
                     fill=(92, 62, 36), width=1)
        for y in (26, 390):
            shaded_ball(draw, (left + 34, y - 4, left + 42, y + 4), (60, 60, 66), OUTLINE)
    # The lock plate: a diamond of iron with bevelled edges and rivets at its points.
    cx, cy = 225, 180
    outer = [(cx, cy - 150), (cx + 150, cy), (cx, cy + 150), (cx - 150, cy)]
    inner = [(cx, cy - 136), (cx + 136, cy), (cx, cy + 136), (cx - 136, cy)]
    draw.polygon(outer, fill=scaled(IRON, 0.6), outline=OUTLINE)
    draw.polygon([(x - 3, y - 3) for x, y in inner], fill=scaled(IRON, 1.3))
    draw.polygon(inner, fill=IRON, outline=scaled(IRON, 0.7))
    for x, y in outer:
        px, py = cx + (x - cx) * 0.82, cy + (y - cy) * 0.82
        shaded_ball(draw, (px - 6, py - 6, px + 6, py + 6), (150, 150, 160), OUTLINE)
    for x, y in SOCKETS:
        draw.ellipse((x - 38, y - 38, x + 38, y + 38), fill=scaled(IRON, 0.75), outline=OUTLINE, width=2)
        draw.arc((x - 36, y - 36, x + 36, y + 36), 200, 340, fill=scaled(IRON, 1.5), width=2)
    # The keyhole in the middle, the gate key's, already turned.
    draw.ellipse((cx - 9, cy - 14, cx + 9, cy + 4), fill=(18, 16, 14))
    draw.polygon([(cx - 5, cy), (cx + 5, cy), (cx + 8, cy + 18), (cx - 8, cy + 18)], fill=(18, 16, 14))
    # The trough: a hollowed stone with a lit lip and a dark floor.
    shaded_box(draw, TROUGH, (150, 142, 128), OUTLINE, radius=10, bevel=5)
    left, top, right, bottom = TROUGH
    draw.rounded_rectangle((left + 12, top + 12, right - 12, bottom - 10), radius=8, fill=(70, 64, 56),
                           outline=(48, 44, 38), width=2)
    draw.line([(left + 16, top + 16), (right - 16, top + 16)], fill=(96, 90, 80), width=3)
    # The handle's boss: an iron plate with the slot the handle turns in.
    shaded_box(draw, (424, 110, 472, 300), IRON, OUTLINE, radius=6)
    draw.rectangle((444, 124, 452, 286), fill=(24, 22, 20))
    return image


def socket():
    """60 x 60: an empty gem socket, a dark iron cup with four claws round it."""
    image, draw = rgba(60, 60)
    shaded_ball(draw, (4, 4, 55, 55), scaled(IRON, 0.7), OUTLINE)
    draw.ellipse((14, 14, 45, 45), fill=(26, 24, 24), outline=(12, 12, 12))
    for k in range(4):
        a = k * math.pi / 2 + math.pi / 4
        x, y = 30 + 24 * math.cos(a), 30 + 24 * math.sin(a)
        draw.polygon([(x - 4, y - 4), (x + 4, y - 4), (x, y + 4)], fill=(170, 168, 176), outline=OUTLINE)
    return image


def gem(colour):
    """52 x 52: a cut gem seen from above, an octagon with a table facet, lit facets top left, dark bottom right
    and a spark of light."""
    image, draw = rgba(52, 52)
    c, r_out, r_in = 26, 24, 12
    outer = [(c + r_out * math.cos(math.pi / 8 + k * math.pi / 4), c + r_out * math.sin(math.pi / 8 + k * math.pi / 4))
             for k in range(8)]
    inner = [(c + r_in * math.cos(math.pi / 8 + k * math.pi / 4), c + r_in * math.sin(math.pi / 8 + k * math.pi / 4))
             for k in range(8)]
    draw.polygon(outer, fill=colour)
    for k in range(8):
        a = math.pi / 8 + (k + 0.5) * math.pi / 4
        light = 0.65 + 0.55 * (0.5 + 0.5 * math.cos(a - 5 * math.pi / 4))
        draw.polygon([outer[k], outer[(k + 1) % 8], inner[(k + 1) % 8], inner[k]], fill=scaled(colour, light))
    draw.polygon(inner, fill=scaled(colour, 1.25), outline=scaled(colour, 0.6))
    draw.polygon(outer, outline=OUTLINE)
    draw.polygon([(17, 14), (23, 12), (19, 19)], fill=(255, 255, 240))
    draw.point((34, 33), fill=(255, 255, 255))
    return image


def handle(down):
    """50 x 150: the iron handle in its slot, a bar with a round grip, standing up or turned down."""
    image, draw = rgba(50, 150)
    pivot = (25, 75)
    end = (25, 138) if down else (25, 12)
    draw.line([pivot, end], fill=OUTLINE, width=14)
    draw.line([pivot, end], fill=IRON, width=10)
    draw.line([(pivot[0] - 2, pivot[1]), (end[0] - 2, end[1])], fill=scaled(IRON, 1.5), width=2)
    ex, ey = end
    shaded_ball(draw, (ex - 11, ey - 11, ex + 11, ey + 11), (130, 36, 28), OUTLINE)
    shaded_ball(draw, (pivot[0] - 12, pivot[1] - 12, pivot[0] + 12, pivot[1] + 12), (150, 150, 160), OUTLINE)
    return image


def write_art(folder):
    pictures = [("courtyard_gems_plate.png", plate), ("courtyard_gem_socket.png", socket),
                ("courtyard_gems_handle_up.png", lambda: handle(False)),
                ("courtyard_gems_handle_down.png", lambda: handle(True))]
    pictures += [("courtyard_gem_%s.png" % name, (lambda colour=colour: gem(colour))) for name, colour in GEMS.items()]
    for name, draw in pictures:
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)


if __name__ == "__main__":
    import sys
    write_art(sys.argv[1] if len(sys.argv) > 1 else
              os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "demo", "Game"))
