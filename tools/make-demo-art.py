#!/usr/bin/env python3
"""Writes the demo game's pictures into content/demo/Game: small PNG files of solid colour blocks, and the
demo's font (its script, its description and its page).

Each picture is a few blocks of one colour at known places, so a test can work out from this table alone
which colour a pixel of the drawn screen must have. Run it again after changing the table; the files are
committed, so a build needs no Python.
"""

import os
import struct
import sys
import zlib

# name: (width, height, [(left, top, right, bottom, (r, g, b, a)), ...]); later blocks paint over earlier ones.
PICTURES = {
    # The main menu: blue on the left half, green on the right half.
    "menu_background.png": (32, 24, [(0, 0, 16, 24, (40, 60, 160, 255)), (16, 0, 32, 24, (40, 150, 70, 255))]),
    # A solid orange card.
    "menu_picture.png": (16, 16, [(0, 0, 16, 16, (230, 120, 30, 255))]),
    # Location A: dark red above, sand below.
    "locationa_background.png": (32, 24, [(0, 0, 32, 12, (120, 40, 40, 255)), (0, 12, 32, 24, (200, 180, 60, 255))]),
    # A solid cyan card.
    "locationa_picture.png": (16, 16, [(0, 0, 16, 16, (60, 200, 220, 255))]),
    # The HUD's bar: nearly black.
    "hud_bar.png": (16, 4, [(0, 0, 16, 4, (20, 20, 20, 255))]),
    # The page of the demo's font: one white block a letter (see FONT_GLYPHS).
    "demo_font.png": (128, 32, [(32 * i, 0, 32 * i + 24, 32, (255, 255, 255, 255)) for i in range(4)]),
}

# The demo's font "DemoTitle": a static font generated at 32 whose letters D, E, M and O are solid 24 x 32
# blocks on its page, 28 apart. Its script names the source "demo.ttf"; only the description and the page
# ship, which is all a static font reads.
FONT_SIZE = 32
FONT_PAGE = "demo_font.png"
FONT_GLYPHS = "DEMO"
FONT_SCRIPT = """<fontscript>
  <font name="DemoTitle" source="demo.ttf" size="32" gensize="32"/>
</fontscript>
"""


def font_description():
    page_width, page_height = PICTURES[FONT_PAGE][0], PICTURES[FONT_PAGE][1]
    header = bytearray(284)
    struct.pack_into("<I", header, 0, len(FONT_GLYPHS))
    header[4:4 + len(FONT_PAGE)] = FONT_PAGE.encode()
    # Size, then ascender, descender and line height.
    struct.pack_into("<h", header, 260, FONT_SIZE)
    struct.pack_into("<hhh", header, 264, FONT_SIZE, 0, FONT_SIZE + 4)
    entries = b""
    for index, letter in enumerate(FONT_GLYPHS):
        left = 32 * index
        # State (finished), width, height, top, left, advance, x, y, page, reserved, then the UV corners.
        entries += struct.pack("<I", ord(letter)) + struct.pack(
            "<10h4f", 2, 24, 32, 32, 0, 28, left, 0, 0, 0, left / page_width, 0.0, (left + 24) / page_width,
            32 / page_height)
    return bytes(header) + entries


# The engine reads its built-in font script "nilo.nilofont" before the game's own: it names the "Default" font
# that texts and overlays use when content names none. The demo's is its title font.
BUILTIN_FONT_SCRIPT = """<fontscript>
  <font name="Default" source="demo.ttf" size="32" gensize="32"/>
</fontscript>
"""


def write_builtin_font_script(folder):
    with open(os.path.join(folder, "nilo.nilofont"), "w") as out:
        out.write(BUILTIN_FONT_SCRIPT)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, blocks):
    pixels = [[(0, 0, 0, 0)] * width for _ in range(height)]
    for left, top, right, bottom, colour in blocks:
        for y in range(top, bottom):
            for x in range(left, right):
                pixels[y][x] = colour
    raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in pixels)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "content", "demo", "Game")
    for name, (width, height, blocks) in PICTURES.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(png(width, height, blocks))
    with open(os.path.join(folder, "DEMO_TTF_%d.desc" % FONT_SIZE), "wb") as out:
        out.write(font_description())
    with open(os.path.join(folder, "fonts.nilofont"), "w") as out:
        out.write(FONT_SCRIPT)
    write_workshop_art(folder)
    write_builtin_font_script(folder)


# ---- The workshop's pictures: a hanging wooden sign, an oil lamp with its halo and a brass bell, drawn with a
# few shading helpers of their own (no image library) so the pictures stay the same on every machine.

def workshop_canvas(width, height):
    return [[(0, 0, 0, 0)] * width for _ in range(height)]


def workshop_blend(canvas, x, y, colour, coverage=1.0):
    if not (0 <= y < len(canvas) and 0 <= x < len(canvas[0])) or coverage <= 0.0:
        return
    r, g, b, a = colour
    alpha = a / 255.0 * min(coverage, 1.0)
    dr, dg, db, da = canvas[y][x]
    out_alpha = alpha + da / 255.0 * (1.0 - alpha)
    if out_alpha <= 0.0:
        return
    mix = lambda s, d: int(round((s * alpha + d * (da / 255.0) * (1.0 - alpha)) / out_alpha))
    canvas[y][x] = (mix(r, dr), mix(g, dg), mix(b, db), int(round(out_alpha * 255)))


def workshop_shade(colour, factor):
    return tuple(max(0, min(255, int(c * factor))) for c in colour[:3]) + (colour[3],)


def workshop_fill(canvas, inside, colour_at):
    """Paints every pixel whose centre `inside` accepts, with 4 x 4 supersampling for smooth edges."""
    for y in range(len(canvas)):
        for x in range(len(canvas[0])):
            hits = sum(1 for sy in range(4) for sx in range(4) if inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4))
            if hits:
                workshop_blend(canvas, x, y, colour_at(x + 0.5, y + 0.5), hits / 16.0)


def workshop_outline(canvas, inside, colour, width=1.5):
    """A dark line along the edge of a shape: pixels inside it with a point outside within `width`."""
    steps = [(dx, dy) for dx in (-width, 0, width) for dy in (-width, 0, width) if dx or dy]
    workshop_fill(canvas, lambda x, y: inside(x, y) and any(not inside(x + dx, y + dy) for dx, dy in steps),
                  lambda x, y: colour)


def workshop_png(canvas):
    height, width = len(canvas), len(canvas[0])
    raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in canvas)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def workshop_sign():
    """A wooden board on two ropes: planks with grain, lit from the top left, a dark rim and iron nails."""
    w, h = 160, 120
    canvas = workshop_canvas(w, h)
    rope = (150, 120, 80, 255)
    for x0 in (40, 120):
        workshop_fill(canvas, lambda x, y, x0=x0: abs(x - (80 + (x0 - 80) * y / 40.0)) < 2.0 and y < 42,
                      lambda x, y: workshop_shade(rope, 0.8 + 0.2 * ((int(y) // 3) % 2)))
    board = lambda x, y: 8 <= x <= 152 and 40 <= y <= 112
    wood = (168, 110, 58, 255)

    def grain(x, y):
        plank = int((y - 40) // 24)
        light = 1.15 - 0.35 * (x - 8) / 144.0 - 0.15 * (y - 40) / 72.0
        light += 0.06 * ((int(x * 0.7 + plank * 13) % 9) / 9.0 - 0.5)
        if int(y - 40) % 24 in (0, 23):
            light *= 0.7
        return workshop_shade(wood, light)

    workshop_fill(canvas, board, grain)
    workshop_outline(canvas, board, (60, 35, 15, 255), 2.0)
    for nx, ny in ((16, 48), (144, 48), (16, 104), (144, 104)):
        workshop_fill(canvas, lambda x, y, nx=nx, ny=ny: (x - nx) ** 2 + (y - ny) ** 2 < 9,
                      lambda x, y, nx=nx, ny=ny: workshop_shade((110, 110, 120, 255),
                                                                1.3 - 0.15 * ((x - nx) + (y - ny))))
    # A carved hammer on the board: the workshop's mark.
    workshop_fill(canvas, lambda x, y: 60 <= x <= 104 and 64 <= y <= 76, lambda x, y: (70, 70, 80, 255))
    workshop_fill(canvas, lambda x, y: 78 <= x <= 86 and 76 <= y <= 102, lambda x, y: (95, 58, 28, 255))
    return canvas


def workshop_lamp():
    """An oil lamp: brass base and cap, a glass chimney with a flame inside."""
    w, h = 64, 112
    canvas = workshop_canvas(w, h)
    brass = (190, 150, 60, 255)
    base = lambda x, y: 86 <= y <= 108 and abs(x - 32) <= 14 + (y - 86) * 0.4
    workshop_fill(canvas, base, lambda x, y: workshop_shade(brass, 1.25 - 0.5 * abs(x - 26) / 20.0))
    workshop_outline(canvas, base, (80, 60, 20, 255))
    glass = lambda x, y: 30 <= y <= 86 and ((x - 32) / 16.0) ** 2 + ((y - 62) / 26.0) ** 2 <= 1.0
    workshop_fill(canvas, glass, lambda x, y: (230, 240, 255, 90 + int(60 * (1 - abs(x - 26) / 20.0))))
    workshop_outline(canvas, glass, (120, 130, 150, 255), 1.0)
    flame = lambda x, y: 50 <= y <= 80 and abs(x - 32) <= 6 * (1 - ((y - 70) / 12.0) ** 2) and y <= 80
    workshop_fill(canvas, flame, lambda x, y: (255, int(170 + 80 * (y - 50) / 30.0), 60, 255))
    cap = lambda x, y: 20 <= y <= 30 and abs(x - 32) <= 12
    workshop_fill(canvas, cap, lambda x, y: workshop_shade(brass, 1.2 - 0.5 * abs(x - 26) / 14.0))
    workshop_outline(canvas, cap, (80, 60, 20, 255))
    ring = lambda x, y: 4 <= y <= 20 and 4.0 <= ((x - 32) ** 2 + (y - 14) ** 2) ** 0.5 <= 7.5
    workshop_fill(canvas, ring, lambda x, y: workshop_shade(brass, 0.9))
    return canvas


def workshop_glow():
    """The lamp's halo: warm light fading to nothing at the rim."""
    size = 128
    canvas = workshop_canvas(size, size)
    for y in range(size):
        for x in range(size):
            d = (((x + 0.5 - 64) ** 2 + (y + 0.5 - 64) ** 2) ** 0.5) / 64.0
            if d < 1.0:
                canvas[y][x] = (255, 210, 120, int(150 * (1.0 - d) ** 2))
    return canvas


def workshop_bell():
    """A brass bell on its bracket: a flared body shaded from the left, a clapper below and a dark outline."""
    w, h = 96, 112
    canvas = workshop_canvas(w, h)
    bracket = lambda x, y: 0 <= y <= 10 and 16 <= x <= 80
    workshop_fill(canvas, bracket, lambda x, y: (90, 60, 35, 255))
    workshop_outline(canvas, bracket, (40, 25, 10, 255))

    def body(x, y):
        if not 18 <= y <= 90:
            return False
        t = (y - 18) / 72.0
        half = 14 + 20 * t ** 1.6 + (6 if y >= 84 else 0)
        return abs(x - 48) <= half

    workshop_fill(canvas, body, lambda x, y: workshop_shade((205, 160, 55, 255),
                                                           1.35 - 0.8 * abs(x - 38) / 40.0))
    workshop_outline(canvas, body, (90, 60, 15, 255), 2.0)
    workshop_fill(canvas, lambda x, y: 10 <= y <= 18 and abs(x - 48) <= 5, lambda x, y: (120, 90, 40, 255))
    clapper = lambda x, y: (x - 48) ** 2 + (y - 98) ** 2 <= 49
    workshop_fill(canvas, clapper, lambda x, y: workshop_shade((150, 110, 40, 255), 1.2 - 0.06 * (x - 44)))
    workshop_outline(canvas, clapper, (70, 45, 10, 255), 1.0)
    return canvas


def workshop_background():
    """The workshop wall: planks in warm shadow above a stone floor."""
    w, h = 64, 48
    canvas = workshop_canvas(w, h)
    for y in range(h):
        for x in range(w):
            if y < 36:
                light = 0.75 + 0.25 * (1 - abs(x - 32) / 32.0) - (0.2 if x % 8 == 0 else 0.0)
                canvas[y][x] = workshop_shade((120, 82, 50, 255), light)
            else:
                light = 0.8 - (0.25 if (x + (y // 4) * 3) % 10 == 0 or y % 4 == 0 else 0.0)
                canvas[y][x] = workshop_shade((120, 118, 110, 255), light)
    return canvas


WORKSHOP_PICTURES = {
    "workshop_background.png": workshop_background,
    "workshop_sign.png": workshop_sign,
    "workshop_lamp.png": workshop_lamp,
    "workshop_glow.png": workshop_glow,
    "workshop_bell.png": workshop_bell,
}


def write_workshop_art(folder):
    for name, draw in WORKSHOP_PICTURES.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(workshop_png(draw()))


if __name__ == "__main__":
    main()
