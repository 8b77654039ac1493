"""The attic's mouse and its board, and the courtyard's old map (tools/make-demo-art.py calls write_art): the
mouse crouched on the chest's key, the wooden board of staggered floorboard tiles it runs over, a free tile, a
tile with a peg knocked in and the tile the mouse stands on; the old map pinned on the courtyard's wall, the
map itself with the courtyard gate, the cliff's worn tracks, the cairn and the boathouse steps, and the ink dot
and the cross that the traced route leaves on it."""
import math
import os
import random

from PIL import Image, ImageDraw

OUTLINE = (30, 18, 10, 255)
TILE = 36
# The map's path points in the courtyard's frame (courtyard.xml), the route first, then the two false tracks'
# ends; the map picture's corner stands at MAP_ORIGIN.
MAP_ORIGIN = (262, 154)
ROUTE = [(700, 200), (600, 240), (640, 320), (520, 340), (430, 400), (330, 450)]
FALSE_TRACKS = [((600, 240), (470, 205)), ((520, 340), (585, 445))]


def shade(colour, factor, alpha=255):
    return tuple(max(0, min(255, int(c * factor))) for c in colour[:3]) + (alpha,)


def hexagon(cx, cy, radius):
    return [(cx + radius * math.sin(math.radians(a)), cy - radius * math.cos(math.radians(a)))
            for a in range(0, 360, 60)]


def tile_base(colour, seed):
    """A floorboard hexagon lit from the top left, its grain across it and a dark outline."""
    image = Image.new("RGBA", (TILE, TILE), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    centre = TILE / 2
    draw.polygon(hexagon(centre + 1, centre + 1, 17), fill=(0, 0, 0, 90))
    for step in range(17, 0, -1):
        draw.polygon(hexagon(centre - (17 - step) * 0.08, centre - (17 - step) * 0.08, step),
                     fill=shade(colour, 0.78 + 0.3 * (17 - step) / 17))
    rng = random.Random(seed)
    for _ in range(5):
        y = rng.randint(9, 27)
        draw.line([(rng.randint(6, 12), y), (rng.randint(22, 30), y + rng.randint(-1, 1))], fill=shade(colour, 0.7))
    draw.polygon(hexagon(centre, centre, 17), outline=OUTLINE)
    return image, draw


def mouse_tile():
    image, draw = tile_base((196, 150, 96), 3)
    mouse(draw, 18, 20, 0.55)
    return image


def peg_tile():
    image, draw = tile_base((150, 108, 64), 5)
    # A wooden peg knocked in: its round head with a highlight and the split of the mallet's blow.
    draw.ellipse((9, 9, 27, 27), fill=(96, 60, 30, 255), outline=OUTLINE, width=2)
    draw.ellipse((12, 11, 22, 19), fill=(150, 104, 60, 255))
    draw.line([(14, 23), (22, 13)], fill=(60, 36, 18, 255), width=1)
    return image


def free_tile():
    image, _ = tile_base((196, 150, 96), 7)
    return image


def mouse(draw, cx, cy, scale):
    """A grey mouse facing left: body, head with a pink ear and a black eye, a curling tail."""
    s = scale
    draw.line([(cx + 18 * s, cy + 4 * s), (cx + 30 * s, cy - 2 * s), (cx + 36 * s, cy + 8 * s)],
              fill=(210, 140, 150, 255), width=max(1, int(3 * s)))
    draw.ellipse((cx - 14 * s, cy - 10 * s, cx + 20 * s, cy + 12 * s), fill=(120, 116, 120, 255), outline=OUTLINE,
                 width=max(1, int(2 * s)))
    draw.ellipse((cx - 8 * s, cy - 8 * s, cx + 12 * s, cy + 2 * s), fill=(160, 156, 160, 255))
    draw.polygon([(cx - 12 * s, cy - 8 * s), (cx - 28 * s, cy + 2 * s), (cx - 10 * s, cy + 6 * s)],
                 fill=(130, 126, 130, 255), outline=OUTLINE)
    draw.ellipse((cx - 14 * s, cy - 18 * s, cx - 2 * s, cy - 6 * s), fill=(200, 130, 140, 255), outline=OUTLINE,
                 width=max(1, int(2 * s)))
    draw.ellipse((cx - 22 * s, cy - 4 * s, cx - 18 * s, cy), fill=(10, 10, 10, 255))
    draw.ellipse((cx - 30 * s, cy, cx - 26 * s, cy + 4 * s), fill=(220, 120, 130, 255))


def mouse_on_key():
    """The mouse crouched over the chest's iron key on the floorboards (110 x 90)."""
    image = Image.new("RGBA", (110, 90), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((10, 62, 104, 86), fill=(0, 0, 0, 80))
    # The key's bow and shank, peeping out on either side of the mouse.
    draw.ellipse((70, 46, 98, 74), outline=OUTLINE, width=6)
    draw.ellipse((70, 46, 98, 74), outline=(110, 110, 120, 255), width=4)
    draw.rectangle((14, 56, 76, 64), fill=(110, 110, 120, 255), outline=OUTLINE)
    draw.rectangle((14, 64, 24, 74), fill=(110, 110, 120, 255), outline=OUTLINE)
    draw.line([(16, 57), (72, 57)], fill=(170, 170, 180, 255))
    mouse(draw, 50, 44, 1.3)
    return image


def mouse_board():
    """The board the mouse runs over (232 x 200): a frame of dark wood around floorboards."""
    image = Image.new("RGBA", (232, 200), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((4, 6, 231, 199), radius=10, fill=(0, 0, 0, 100))
    draw.rounded_rectangle((0, 0, 226, 194), radius=10, fill=(92, 56, 30, 255), outline=OUTLINE, width=3)
    for y in range(12, 184, 14):
        draw.line([(12, y), (214, y)], fill=(70, 42, 22, 255))
    draw.rounded_rectangle((10, 10, 216, 184), radius=6, outline=(140, 96, 54, 255), width=2)
    draw.line([(14, 4), (212, 4)], fill=(150, 104, 60, 255), width=2)
    return image


def pinned_map():
    """The old map pinned on the courtyard wall (110 x 80): a yellowed sheet, a red pin, faint lines."""
    image = Image.new("RGBA", (110, 80), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.polygon([(6, 8), (106, 4), (104, 78), (4, 76)], fill=(0, 0, 0, 90))
    draw.polygon([(2, 4), (102, 0), (100, 74), (0, 72)], fill=(226, 206, 158, 255), outline=OUTLINE)
    for k in range(5):
        draw.line([(14, 18 + k * 11), (88, 16 + k * 11)], fill=(170, 140, 96, 255))
    draw.line([(80, 14), (60, 24), (66, 40), (44, 44), (36, 56), (20, 62)], fill=(120, 80, 50, 255), width=2)
    draw.ellipse((46, -2, 58, 10), fill=(190, 30, 30, 255), outline=OUTLINE)
    return image


def old_map():
    """The map (500 x 360): parchment darker at its edges, the sea at the lower left, the cliff's edge, the
    courtyard's gate at the top right, the cairn, the boathouse steps, and the worn tracks (the true one and two
    that end at the cliff) drawn as faint dashes."""
    width, height = 500, 360
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle((6, 8, width - 1, height - 1), fill=(0, 0, 0, 110))
    for inset in range(0, 24):
        draw.rectangle((inset, inset, width - 8 - inset, height - 10 - inset),
                       fill=shade((232, 212, 164), 0.8 + 0.2 * inset / 23))
    draw.rectangle((0, 0, width - 8, height - 10), outline=OUTLINE, width=3)
    ox, oy = MAP_ORIGIN
    # The sea and the cliff's edge.
    draw.polygon([(0, 250), (60, 230), (110, 300), (60, 350), (0, 350)], fill=(120, 150, 170, 255))
    draw.line([(60, 230), (120, 200), (200, 160), (260, 90), (300, 40)], fill=(110, 80, 50, 255), width=3)
    for x in range(70, 300, 14):
        t = (x - 70) / 230
        draw.line([(x, 225 - 185 * t), (x - 8, 235 - 185 * t)], fill=(140, 110, 70, 255))
    # The worn tracks: faint dashes between the points, the false ones as faint as the true.
    tracks = list(zip(ROUTE, ROUTE[1:])) + FALSE_TRACKS
    for (ax, ay), (bx, by) in tracks:
        length = math.hypot(bx - ax, by - ay)
        for k in range(0, int(length), 10):
            t0, t1 = k / length, min(1.0, (k + 5) / length)
            draw.line([(ax - ox + (bx - ax) * t0, ay - oy + (by - ay) * t0),
                       (ax - ox + (bx - ax) * t1, ay - oy + (by - ay) * t1)], fill=(176, 150, 110, 255), width=2)
    # The courtyard's gate, the cairn at the checkpoint, the boathouse steps, and the false tracks' ends.
    gx, gy = ROUTE[0][0] - ox, ROUTE[0][1] - oy
    draw.rectangle((gx - 10, gy - 26, gx + 14, gy - 6), fill=(120, 110, 100, 255), outline=OUTLINE)
    draw.arc((gx - 8, gy - 24, gx + 12, gy - 4), 180, 360, fill=(40, 30, 20, 255), width=2)
    cx, cy = ROUTE[3][0] - ox, ROUTE[3][1] - oy
    for k, r in enumerate((9, 7, 5)):
        draw.ellipse((cx - r + 10, cy - 10 - 8 * k - r, cx + r + 10, cy - 10 - 8 * k + r),
                     fill=shade((150, 140, 130), 0.9 + 0.1 * k), outline=OUTLINE)
    sx, sy = ROUTE[-1][0] - ox, ROUTE[-1][1] - oy
    for k in range(4):
        draw.rectangle((sx - 18 + k * 6, sy + 6 + k * 5, sx - 2 + k * 6, sy + 10 + k * 5), fill=(130, 110, 90, 255),
                       outline=OUTLINE)
    draw.rectangle((sx - 30, sy + 26, sx + 6, sy + 44), fill=(120, 76, 40, 255), outline=OUTLINE)
    draw.polygon([(sx - 34, sy + 26), (sx - 12, sy + 14), (sx + 10, sy + 26)], fill=(150, 60, 40, 255),
                 outline=OUTLINE)
    for (ex, ey) in (FALSE_TRACKS[0][1], FALSE_TRACKS[1][1]):
        draw.line([(ex - ox - 6, ey - oy - 6), (ex - ox + 6, ey - oy + 6)], fill=(110, 80, 50, 255), width=2)
    # A compass rose in the corner.
    rx, ry = 440, 300
    draw.polygon([(rx, ry - 22), (rx + 6, ry), (rx, ry + 22), (rx - 6, ry)], fill=(120, 70, 40, 255), outline=OUTLINE)
    draw.polygon([(rx - 22, ry), (rx, ry - 6), (rx + 22, ry), (rx, ry + 6)], fill=(170, 130, 80, 255),
                 outline=OUTLINE)
    return image


def route_stamp():
    """One red ink dot of the traced route (12 x 12)."""
    image = Image.new("RGBA", (12, 12), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((1, 1, 11, 11), fill=(150, 20, 20, 230), outline=(90, 10, 10, 255))
    draw.ellipse((3, 3, 6, 6), fill=(210, 80, 70, 230))
    return image


def checkpoint_mark():
    """The red cross inked on a reached checkpoint (28 x 28)."""
    image = Image.new("RGBA", (28, 28), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for width, colour in ((7, (70, 10, 10, 255)), (4, (180, 30, 30, 255))):
        draw.line([(4, 4), (24, 24)], fill=colour, width=width)
        draw.line([(24, 4), (4, 24)], fill=colour, width=width)
    return image


PICTURES = {
    "attic_mouse_on_key.png": mouse_on_key,
    "attic_mouse_board.png": mouse_board,
    "attic_mouse_tile.png": free_tile,
    "attic_mouse_peg.png": peg_tile,
    "attic_mouse_prey.png": mouse_tile,
    "courtyard_old_map_pinned.png": pinned_map,
    "courtyard_old_map.png": old_map,
    "courtyard_map_stamp.png": route_stamp,
    "courtyard_map_mark.png": checkpoint_mark,
}


def write_art(folder):
    for name, draw in PICTURES.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)


if __name__ == "__main__":
    import sys
    write_art(sys.argv[1] if len(sys.argv) > 1 else
              os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "demo", "Game"))
