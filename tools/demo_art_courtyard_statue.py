"""The courtyard's headless statue: grandfather's stone saint on its plinth with his hand closed (and open on
the old map once his head is back), the head on the wall shelf, and the shelf itself. Called by
make-demo-art.py by one line."""

import os

from PIL import Image, ImageDraw

from demo_art_courtyard import rgba, scaled, shaded_ball, shaded_box

OUTLINE = (40, 36, 32)
STONE = (168, 162, 150)


def statue(hand_open):
    """The body from the shoulders down, a robe in folds, on a plinth; the right hand closed or open."""
    image, draw = rgba(100, 190)
    shaded_box(draw, (8, 158, 92, 188), scaled(STONE, 0.85), OUTLINE, radius=3)
    robe = [(30, 20), (70, 20), (80, 60), (84, 158), (16, 158), (20, 60)]
    draw.polygon(robe, fill=STONE, outline=OUTLINE)
    for x in (34, 46, 58, 70):
        draw.line((x, 64, x - 4, 156), fill=scaled(STONE, 0.7), width=2)
    draw.polygon([(30, 20), (40, 20), (34, 90), (22, 70)], fill=scaled(STONE, 1.2))
    # The neck's broken stump, where the head goes.
    draw.rectangle((42, 8, 58, 22), fill=scaled(STONE, 0.9), outline=OUTLINE)
    draw.line((42, 10, 50, 6, 58, 11), fill=OUTLINE, width=2)
    if hand_open:
        draw.ellipse((62, 80, 96, 100), fill=scaled(STONE, 1.1), outline=OUTLINE, width=2)
        draw.rectangle((66, 70, 92, 86), fill=(222, 205, 160), outline=(110, 80, 40), width=2)
        draw.line((70, 76, 88, 76), fill=(170, 40, 30), width=2)
    else:
        shaded_ball(draw, (66, 76, 92, 100), scaled(STONE, 1.05), OUTLINE)
    return image


def head():
    """The saint's head: a bald stone head with a beard, lit from the top left."""
    image, draw = rgba(44, 48)
    shaded_ball(draw, (4, 2, 40, 40), STONE, OUTLINE)
    draw.polygon([(10, 28), (34, 28), (22, 46)], fill=scaled(STONE, 0.85), outline=OUTLINE)
    draw.line((14, 18, 19, 18), fill=OUTLINE, width=2)
    draw.line((25, 18, 30, 18), fill=OUTLINE, width=2)
    draw.rectangle((18, 44, 26, 47), fill=scaled(STONE, 0.9), outline=OUTLINE)
    return image


def shelf():
    """A plank on two iron brackets, fixed to the wall."""
    image, draw = rgba(90, 30)
    shaded_box(draw, (0, 0, 89, 12), (120, 84, 50), OUTLINE, radius=2)
    for x in (12, 70):
        draw.polygon([(x, 12), (x + 8, 12), (x + 2, 29)], fill=(70, 70, 74), outline=OUTLINE)
    return image


STATUE_PICTURES = {
    "courtyard_statue.png": lambda: statue(False),
    "courtyard_statue_open.png": lambda: statue(True),
    "courtyard_statue_head.png": head,
    "courtyard_statue_shelf.png": shelf,
}


def write_art(folder):
    for name, draw in STATUE_PICTURES.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)


if __name__ == "__main__":
    import sys
    write_art(sys.argv[1] if len(sys.argv) > 1 else
              os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "demo", "Game"))
