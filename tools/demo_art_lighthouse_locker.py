"""The keeper's locker under his bench at the lighthouse's foot (tools/make-demo-art.py calls write): an oak
box whose brass lock plate takes a fair token, shut; its front dropped open on the keeper's coiled cord; and
open and empty once the cord has lashed the ladder.

Drawn with Pillow: oak lit from the top left, brass fittings, every piece outlined."""
import os

from PIL import Image, ImageDraw

OUTLINE = (34, 20, 10, 255)
OAK = (150, 104, 58)
BRASS = (210, 168, 72)
WIDTH, HEIGHT = 160, 58


def shade(colour, factor):
    return tuple(max(0, min(255, int(c * factor))) for c in colour[:3]) + (255,)


def box_body(draw):
    """The box's carcass: top, sides and the iron-bound corners, seen from the front."""
    draw.rectangle((2, 2, WIDTH - 3, HEIGHT - 3), fill=shade(OAK, 0.8), outline=OUTLINE, width=2)
    draw.line([(4, 4), (WIDTH - 5, 4)], fill=shade(OAK, 1.3), width=2)
    for x in (2, WIDTH - 13):
        draw.rectangle((x, 2, x + 10, 12), fill=(70, 70, 76, 255), outline=OUTLINE)
        draw.rectangle((x, HEIGHT - 13, x + 10, HEIGHT - 3), fill=(70, 70, 76, 255), outline=OUTLINE)


def locker(state):
    image = Image.new("RGBA", (WIDTH, HEIGHT), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    box_body(draw)
    if state == "shut":
        # The front: two planks and the brass lock plate with its token slit and a star stamped over it.
        draw.rectangle((8, 8, WIDTH - 9, HEIGHT - 9), fill=shade(OAK, 1.0), outline=OUTLINE, width=2)
        draw.line([(10, HEIGHT // 2), (WIDTH - 11, HEIGHT // 2)], fill=shade(OAK, 0.6), width=2)
        draw.line([(10, 11), (WIDTH - 11, 11)], fill=shade(OAK, 1.3), width=1)
        cx = WIDTH // 2
        draw.rounded_rectangle((cx - 16, 12, cx + 16, 46), radius=4, fill=shade(BRASS, 1.0), outline=OUTLINE,
                               width=2)
        draw.line([(cx - 13, 15), (cx + 12, 15)], fill=shade(BRASS, 1.35), width=2)
        draw.rectangle((cx - 2, 20, cx + 2, 38), fill=(30, 20, 10, 255))
        draw.ellipse((cx - 5, 39, cx + 5, 44), fill=shade(BRASS, 0.7), outline=OUTLINE)
    else:
        # The front dropped open: the dark inside, and on its floor the keeper's cord or nothing.
        draw.rectangle((8, 8, WIDTH - 9, HEIGHT - 9), fill=(36, 26, 18, 255), outline=OUTLINE, width=2)
        if state == "open":
            for ring in range(4):
                box = (42 - ring * 3, 22 + ring * 3, 118 + ring * 3, 48 + ring)
                draw.ellipse(box, outline=(150, 120, 70, 255), width=5)
                draw.arc(box, 190, 340, fill=(214, 184, 124, 255), width=2)
        # The front's lower edge, hinged down, shows as a lit strip along the bottom.
        draw.rectangle((8, HEIGHT - 10, WIDTH - 9, HEIGHT - 3), fill=shade(OAK, 1.15), outline=OUTLINE)
    return image


PICTURES = {
    "lighthouse_locker_shut.png": lambda: locker("shut"),
    "lighthouse_locker_open.png": lambda: locker("open"),
    "lighthouse_locker_empty.png": lambda: locker("empty"),
}


def write(folder):
    for name, draw in PICTURES.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)


if __name__ == "__main__":
    import sys
    write(sys.argv[1] if len(sys.argv) > 1 else
          os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "demo", "Game"))
