#!/usr/bin/env python3
"""Writes the demo game's pictures into content/demo/Game: small PNG files of solid colour blocks.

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
}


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


if __name__ == "__main__":
    main()
