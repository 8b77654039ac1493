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


if __name__ == "__main__":
    main()
